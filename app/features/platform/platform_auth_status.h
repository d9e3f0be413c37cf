#pragma once

namespace trovel {

// The console session's status; values are compared by identity only.
enum class PlatformAuthStatus { unknown, loggedIn, loggedOut };

}  // namespace trovel
