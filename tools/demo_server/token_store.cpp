/*
 * Keeps login sessions in memory, each holding one access token and one refresh token. Opening and
 * rotating both go through renew, which overwrites the pair in place, so a session's earlier
 * tokens stop matching at once. Lookups scan the sessions in turn, and closing one removes it.
 */
#include "token_store.h"

#include <QByteArray>
#include <QRandomGenerator>

#include <algorithm>
#include <array>

namespace trovel::demo {

namespace {

// 256 bits from the system's secure source.
QString randomToken()
{
    // Eight 32-bit words make 32 bytes, which become 43 URL-safe characters without padding.
    std::array<quint32, 8> words{};
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    const QByteArray bytes(reinterpret_cast<const char*>(words.data()), sizeof words);
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

}  // namespace

TokenStore::TokenStore(std::chrono::seconds accessLifetime) : m_accessLifetime(accessLifetime) {}

TokenPair TokenStore::open(SessionOwner owner)
{
    // Starts without tokens; renew fills them in before the pair is returned.
    Session& session = m_sessions.emplace_back(Session{std::move(owner), {}, {}, {}});
    renew(session);
    return {session.accessToken, session.refreshToken};
}

std::optional<SessionOwner> TokenStore::ownerOf(const QString& accessToken) const
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const Session& session : m_sessions) {
        // Expiry is strict: a token whose expiry equals now is already dead. Its session stays, so
        // the refresh token can still revive it.
        if (session.accessToken == accessToken)
            return session.accessExpiresAt > now ? std::optional(session.owner) : std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::pair<SessionOwner, TokenPair>> TokenStore::rotate(const QString& refreshToken,
                                                                     const QString& tenantId)
{
    for (Session& session : m_sessions) {
        // A token presented for the wrong tenant isn't spent; its session stays as it was.
        if (session.refreshToken == refreshToken && session.owner.tenantId == tenantId) {
            renew(session);
            return std::pair(session.owner, TokenPair{session.accessToken, session.refreshToken});
        }
    }
    return std::nullopt;
}

// An unknown or already spent token matches nothing, and the call has no effect.
void TokenStore::close(const QString& refreshToken)
{
    std::erase_if(m_sessions, [&](const Session& session) { return session.refreshToken == refreshToken; });
}

// Both values must match, so the same device stays signed in at another tenant.
void TokenStore::closeDevice(const QString& tenantId, const QString& deviceUuid)
{
    std::erase_if(m_sessions, [&](const Session& session) {
        return session.owner.tenantId == tenantId && session.owner.deviceUuid == deviceUuid;
    });
}

void TokenStore::expireAccessTokens()
{
    const QDateTime past = QDateTime::currentDateTimeUtc().addSecs(-1);
    for (Session& session : m_sessions)
        session.accessExpiresAt = past;
}

void TokenStore::renew(Session& session)
{
    session.accessToken = randomToken();
    session.refreshToken = randomToken();
    session.accessExpiresAt = QDateTime::currentDateTimeUtc().addSecs(m_accessLifetime.count());
    // Recorded for good: closing or renewing a session doesn't remove its tokens from this list.
    m_issued.push_back(session.accessToken);
    m_issued.push_back(session.refreshToken);
}

}  // namespace trovel::demo
