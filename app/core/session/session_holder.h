#pragma once

#include "core/async/single_flight.h"

#include <QString>

#include <memory>
#include <optional>

namespace trovel {

// What a signed-in session holds: the shop it is signed in to (empty on the console, which has
// none) and its tokens.
struct SessionTokens {
    QString tenantId;
    std::optional<QString> accessToken;
    std::optional<QString> refreshToken;
};

// One session, from the sign-in or the restore that began it to the sign-out that ends it. A
// request keeps the session it was sent under, so a refresh or a repeat of it uses that
// session's tokens and never those of a session begun since.
class HeldSession {
public:
    explicit HeldSession(SessionTokens tokens) : m_tokens(std::move(tokens)) {}
    HeldSession(const HeldSession&) = delete;
    HeldSession& operator=(const HeldSession&) = delete;

    const QString& tenantId() const { return m_tokens.tenantId; }
    const std::optional<QString>& accessToken() const { return m_tokens.accessToken; }
    const std::optional<QString>& refreshToken() const { return m_tokens.refreshToken; }
    // The token refresh under way for this session, which every request of it that meets 401
    // joins; a request of another session never does.
    SingleFlight<std::optional<QString>>& refreshes() { return m_refreshes; }

private:
    friend class SessionHolder;

    SessionTokens m_tokens;
    SingleFlight<std::optional<QString>> m_refreshes;
};

// The session signed in now, held in memory for as long as it lasts: every request, checkout,
// queued sale and sync reads its shop and tokens here. Whoever persists the tokens writes them
// beside, and reads them back only to restore a session at start.
class SessionHolder {
public:
    // None while nobody is signed in.
    std::shared_ptr<HeldSession> current() const { return m_current; }
    bool isCurrent(const std::shared_ptr<HeldSession>& session) const { return session && session == m_current; }
    // The shop signed in now; empty when none is.
    QString tenantId() const { return m_current ? m_current->tenantId() : QString(); }

    // Begins a session; the one before, if any, has ended.
    std::shared_ptr<HeldSession> begin(SessionTokens tokens);
    void end() { m_current.reset(); }
    // New tokens from a refresh of the session, taken only while it is the current one: false
    // when it has ended.
    bool renew(const std::shared_ptr<HeldSession>& session, QString accessToken, QString refreshToken);
    // A refresh the server refused: the session goes on with its shop and without tokens, so
    // every request of it is refused before it is sent. False when the session has ended.
    bool dropTokens(const std::shared_ptr<HeldSession>& session);

private:
    std::shared_ptr<HeldSession> m_current;
};

}  // namespace trovel
