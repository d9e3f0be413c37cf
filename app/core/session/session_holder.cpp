/*
 * Replaces the one current session and changes its tokens in place, so everyone holding that
 * session's pointer sees the new ones. A change for a null or ended session returns false and
 * leaves its tokens as they were.
 */
#include "core/session/session_holder.h"

namespace trovel {

std::shared_ptr<HeldSession> SessionHolder::begin(SessionTokens tokens)
{
    m_current = std::make_shared<HeldSession>(std::move(tokens));
    return m_current;
}

bool SessionHolder::renew(const std::shared_ptr<HeldSession>& session, QString accessToken, QString refreshToken)
{
    if (!isCurrent(session))
        return false;
    session->m_tokens.accessToken = std::move(accessToken);
    session->m_tokens.refreshToken = std::move(refreshToken);
    return true;
}

bool SessionHolder::dropTokens(const std::shared_ptr<HeldSession>& session)
{
    if (!isCurrent(session))
        return false;
    session->m_tokens.accessToken.reset();
    session->m_tokens.refreshToken.reset();
    return true;
}

}  // namespace trovel
