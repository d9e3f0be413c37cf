#pragma once

#include "core/session/auth_status.h"
#include "core/session/pending_writes.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace trovel {

class ApiClient;
class SecureStorage;

// The shop user's login session. Notifies listeners (changed) at the end of every login,
// restore and logout. A login or restore begins the session the ApiClient's requests go under
// and a logout ends it; the secure storage keeps its tokens for the next start, and is read only
// to restore. It holds the signed-in account's pending writes, which every one of these ends: a
// sign-in starts with none, and none outlives a sign-out.
class AuthSession : public QObject {
    Q_OBJECT
public:
    AuthSession(ApiClient& api, SecureStorage& storage, QObject* parent = nullptr);

    AuthStatus status() const { return m_status; }
    const std::optional<QString>& displayName() const { return m_displayName; }
    const QStringList& permissions() const { return m_permissions; }
    const std::optional<QString>& lastError() const { return m_lastError; }

    // True when the user is logged in. A refusal by the server answers false with its message
    // in lastError; a transport failure passes through as TransportError.
    QCoro::Task<bool> login(QString username, QString password);
    // Refreshes the stored session; a transport failure passes through and leaves the status.
    QCoro::Task<> restoreSession();
    // Best effort on the server, always complete locally.
    QCoro::Task<> logout();
    // Exact, case-sensitive.
    bool hasPermission(const QString& code) const { return m_permissions.contains(code); }
    PendingWrites& pendingWrites() { return m_pendingWrites; }

Q_SIGNALS:
    void changed();

private:
    void notifyChanged();

    ApiClient& m_api;
    SecureStorage& m_storage;
    AuthStatus m_status = AuthStatus::unknown;
    std::optional<QString> m_displayName;
    QStringList m_permissions;
    std::optional<QString> m_lastError;
    PendingWrites m_pendingWrites;
};

}  // namespace trovel
