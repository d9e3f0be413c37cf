/*
 * Resolves a request's bearer token to an administrator through the console sessions; a missing
 * session and an administrator who no longer exists get the same refusal.
 */
#include "platform_caller.h"

#include "request_reading.h"
#include "sign_in.h"

namespace trovel::demo {

DemoAdmin& requireConsoleAdmin(DemoState& state, const QHttpServerRequest& request)
{
    const std::optional<SessionOwner> session = state.consoleSessions.ownerOf(bearerToken(request));
    DemoAdmin* admin = session ? state.data.findAdminById(session->subjectId) : nullptr;
    if (!admin)
        throw accessRefused();
    return *admin;
}

}  // namespace trovel::demo
