#pragma once

#include "core/api/rest_channel.h"
#include "core/json/json.h"
#include "core/session/secure_storage.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace trovel {

// The shop's one REST client. Its requests go under the shop's session held in `sessions`; the
// tokens a refresh brings are kept there and written to `storage`, which a refused refresh
// clears. Every failure a caller can expect is an ApiError, except that `login` and `refresh`
// pass a transport failure on as TransportError.
class ApiClient : public RestChannel {
public:
    ApiClient(QString baseUrl, SessionHolder& sessions, SecureStorage& storage);

    SessionHolder& sessions() override { return m_sessions; }

    // Sent with no header at all; serves the branding request.
    QCoro::Task<Json> getUnauthed(QString path);
    // The device registration; idempotencyKey makes a resend of it a repeat.
    QCoro::Task<Json> postUnauthed(Json body, QString idempotencyKey);
    QCoro::Task<Json> login(QString deviceUuid, QString username, QString password);
    QCoro::Task<Json> refresh(QString refreshToken, QString tenantId);

protected:
    QCoro::Task<std::optional<QString>> tryRefresh(std::shared_ptr<HeldSession> session) override;

private:
    QCoro::Task<Json> sendUnauthenticated(HttpRequest request);

    SessionHolder& m_sessions;
    SecureStorage& m_storage;
};

}  // namespace trovel
