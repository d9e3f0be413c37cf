#pragma once

#include "http_error.h"
#include "json_reply.h"
#include "token_store.h"

namespace trovel::demo {

// What shop and console sign-in share: their refusals and the token part of a grant.
inline const QString sessionExpired = QStringLiteral("Your session has expired. Please log in again.");

inline HttpError invalidCredentials() { return {401, "INVALID_CREDENTIALS", "Invalid username or password"}; }
inline HttpError refreshRefused() { return {401, "INVALID_REFRESH_TOKEN", sessionExpired}; }
// A missing, unknown or expired access token; the client answers it with a refresh.
inline HttpError accessRefused() { return {401, "UNAUTHENTICATED", sessionExpired}; }

Json tokenGrant(const TokenPair& tokens, const TokenStore& sessions);

}  // namespace trovel::demo
