#pragma once

#include <QDateTime>
#include <QString>

#include <chrono>
#include <optional>
#include <vector>

namespace trovel::demo {

// Whom a session belongs to: a shop user on one device, or a console administrator (no tenant,
// no device).
struct SessionOwner {
    QString subjectId;
    QString tenantId;
    QString deviceUuid;
};

struct TokenPair {
    QString accessToken;
    QString refreshToken;
};

// Sessions with short-lived access tokens and single-use refresh tokens. Every refresh spends
// its refresh token and issues a new pair.
class TokenStore {
public:
    explicit TokenStore(std::chrono::seconds accessLifetime);

    std::chrono::seconds accessLifetime() const { return m_accessLifetime; }

    TokenPair open(SessionOwner owner);
    // The session of a live access token.
    std::optional<SessionOwner> ownerOf(const QString& accessToken) const;
    // Spends the refresh token of a session of that tenant (empty for the console) and issues a
    // new pair; nothing when the token is unknown, already spent or another tenant's.
    std::optional<std::pair<SessionOwner, TokenPair>> rotate(const QString& refreshToken, const QString& tenantId);
    void close(const QString& refreshToken);
    void closeDevice(const QString& tenantId, const QString& deviceUuid);
    // Every access token issued so far stops working; their refresh tokens still do.
    void expireAccessTokens();
    // Every token issued so far, spent or not, so a test can look for them where none belongs.
    const std::vector<QString>& issuedTokens() const { return m_issued; }

private:
    struct Session {
        SessionOwner owner;
        QString accessToken;
        QDateTime accessExpiresAt;
        QString refreshToken;
    };
    void renew(Session& session);

    std::chrono::seconds m_accessLifetime;
    std::vector<Session> m_sessions;
    std::vector<QString> m_issued;
};

}  // namespace trovel::demo
