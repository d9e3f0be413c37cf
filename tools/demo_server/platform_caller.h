#pragma once

#include "demo_state.h"

#include <QHttpServerRequest>

namespace trovel::demo {

// The console administrator behind an authenticated request. A shop token, or a missing,
// unknown or expired one, is a 401: the two sessions never open each other's endpoints.
DemoAdmin& requireConsoleAdmin(DemoState& state, const QHttpServerRequest& request);

}  // namespace trovel::demo
