/*
 * Puts a freshly issued token pair into JSON, with the access token's lifetime as a bare number.
 */
#include "sign_in.h"

namespace trovel::demo {

Json tokenGrant(const TokenPair& tokens, const TokenStore& sessions)
{
    return {{"access_token", tokens.accessToken.toStdString()},
            {"refresh_token", tokens.refreshToken.toStdString()},
            {"token_type", "Bearer"},
            {"expires_in", sessions.accessLifetime().count()}};
}

}  // namespace trovel::demo
