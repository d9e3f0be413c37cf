/*
 * Signs a shop user in, restores a stored sign-in and signs out, as coroutines that share one
 * status, the granted name and permissions. Login and restore take the same path after a good
 * reply: read it whole, begin the client's session, store the tokens, then set the members. Their
 * completed outcomes, and that of logout, go through one notification step.
 */
#include "core/session/auth_session.h"

#include "core/api/api_client.h"
#include "core/api/api_error.h"
#include "core/json/json_read.h"
#include "core/session/secure_storage.h"
#include "core/session/session_holder.h"

#include <QPointer>

namespace trovel {

namespace {

// What a login or refresh reply grants; read whole before anything is stored, so a reply
// that breaks the reading rules changes nothing.
struct Grant {
    QString accessToken;
    QString refreshToken;
    std::optional<QString> displayName;
    QStringList permissions;

    static Grant fromJson(const Json& reply)
    {
        return Grant{requireString(reply, "access_token"), requireString(reply, "refresh_token"),
                     optionalString(reply, "display_name"), optionalStringList(reply, "permissions")};
    }
};

}  // namespace

AuthSession::AuthSession(ApiClient& api, SecureStorage& storage, QObject* parent)
    : QObject(parent), m_api(api), m_storage(storage)
{
}

void AuthSession::notifyChanged()
{
    // Cleared before the signal, so a listener that looks at the pending writes from its handler
    // finds none of the previous account's.
    m_pendingWrites.clear();
    Q_EMIT changed();
}

// The session goes with the services: a step that resumes after they have gone touches nothing.

QCoro::Task<bool> AuthSession::login(QString username, QString password)
{
    const QPointer<AuthSession> self(this);
    // Only login sets or resets this, so a refusal stays readable through a restore or logout
    // until the next attempt.
    m_lastError.reset();
    const QString deviceUuid = co_await m_storage.getOrCreateDeviceUuid();
    if (!self)
        co_return false;

    Json reply;
    // Carries the message out of the catch in a local, because the session may be gone by then;
    // the members are set only after the check that follows.
    std::optional<QString> refusal;
    try {
        reply = co_await m_api.login(deviceUuid, username, password);
    } catch (const ApiError& error) {
        refusal = error.message();
    }
    if (!self)
        co_return false;
    if (refusal) {
        m_lastError = refusal;
        m_status = AuthStatus::loggedOut;
        notifyChanged();
        co_return false;
    }

    // The tenant comes from the reply here, while a restore reuses the stored one.
    const QString tenantId = requireString(reply, "tenant_id");
    const Grant grant = Grant::fromJson(reply);
    m_api.sessions().begin(SessionTokens{tenantId, grant.accessToken, grant.refreshToken});
    co_await m_storage.saveTokens(grant.accessToken, grant.refreshToken, tenantId);
    if (!self)
        co_return false;
    // Set only after the tokens are stored, so listeners never see loggedIn while the save is
    // still under way.
    m_displayName = grant.displayName;
    m_permissions = grant.permissions;
    m_status = AuthStatus::loggedIn;
    notifyChanged();
    co_return true;
}

QCoro::Task<> AuthSession::restoreSession()
{
    const QPointer<AuthSession> self(this);
    const std::optional<QString> tenantId = co_await m_storage.getTenantId();
    if (!self)
        co_return;
    const std::optional<QString> refreshToken = co_await m_storage.getRefreshToken();
    if (!self)
        co_return;
    // The refresh request needs both values, so with either one missing the session is logged out
    // without asking the server.
    if (!tenantId || !refreshToken) {
        m_status = AuthStatus::loggedOut;
        notifyChanged();
        co_return;
    }

    Json reply;
    // A co_await is not allowed inside a catch block, so the refusal is noted here and the stored
    // tokens are cleared further down.
    bool refused = false;
    // Only an ApiError counts as a refusal. Any other exception leaves the coroutine from here,
    // with the stored tokens kept for a later restore.
    try {
        reply = co_await m_api.refresh(*refreshToken, *tenantId);
    } catch (const ApiError&) {
        refused = true;
    }
    if (!self)
        co_return;
    if (refused) {
        co_await m_storage.clearTokens();
        if (!self)
            co_return;
        m_status = AuthStatus::loggedOut;
    } else {
        const Grant grant = Grant::fromJson(reply);
        m_api.sessions().begin(SessionTokens{*tenantId, grant.accessToken, grant.refreshToken});
        co_await m_storage.saveTokens(grant.accessToken, grant.refreshToken, *tenantId);
        if (!self)
            co_return;
        m_displayName = grant.displayName;
        m_permissions = grant.permissions;
        m_status = AuthStatus::loggedIn;
    }
    notifyChanged();
}

QCoro::Task<> AuthSession::logout()
{
    const QPointer<AuthSession> self(this);
    // Comes before the session is ended, since this request still has to go under it.
    try {
        Json body = Json::object();
        body["token"] = "";
        co_await m_api.putAuthed(QStringLiteral("/api/v1/devices/fcm-token"), std::move(body));
    } catch (...) {
        // Clearing the push token is best effort; the local logout goes on regardless.
    }
    if (!self)
        co_return;
    // Ended before the next wait, so requests made while the stored tokens are being cleared no
    // longer go under this session.
    m_api.sessions().end();
    co_await m_storage.clearTokens();
    if (!self)
        co_return;
    m_displayName.reset();
    m_permissions.clear();
    m_status = AuthStatus::loggedOut;
    notifyChanged();
}

}  // namespace trovel
