#pragma once

#include "core/api/rest_channel.h"
#include "core/json/json.h"
#include "core/session/key_value_store.h"
#include "core/session/pending_writes.h"
#include "features/platform/platform_auth_status.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <optional>

namespace trovel {

// The console administrator's session and its only channel to the platform API. Independent of
// the shop session: its own HTTP client, its own sessions and one key of its own in the store.
// The tokens and display name live in memory; the refresh token is mirrored in the store. Each
// request goes under the console session signed in when it was asked for, and a refresh serves
// only that session. Notifies listeners (changed) when the session settles or ends.
class PlatformApiClient : public QObject, public RestChannel {
    Q_OBJECT
public:
    PlatformApiClient(QString baseUrl, KeyValueStore& store, QObject* parent = nullptr);

    SessionHolder& sessions() override { return m_sessions; }
    PlatformAuthStatus status() const { return m_status; }
    const std::optional<QString>& displayName() const { return m_displayName; }
    // The administrator's unsettled writes; cleared when a login starts a session or one ends.
    PendingWrites& pendingWrites() { return m_pendingWrites; }

    // A refusal is the reply's ApiError; a transport failure passes as TransportError and a 2xx
    // reply without both tokens as ReadError. On any failure the session is unchanged.
    QCoro::Task<> login(QString username, QString password);
    // A transport failure of the refresh passes through and leaves the status unknown.
    QCoro::Task<> restoreSession();
    // Ends the session locally first; the server is told on a best-effort basis.
    QCoro::Task<> logout();

Q_SIGNALS:
    void changed();

protected:
    QCoro::Task<std::optional<QString>> tryRefresh(std::shared_ptr<HeldSession> session) override;

private:
    // POST with only the JSON content type; a transport failure passes through.
    QCoro::Task<HttpReply> postUnauthenticated(QString path, Json body);
    void endSession();

    KeyValueStore& m_store;
    SessionHolder m_sessions;
    std::optional<QString> m_displayName;
    PlatformAuthStatus m_status = PlatformAuthStatus::unknown;
    PendingWrites m_pendingWrites;
};

}  // namespace trovel
