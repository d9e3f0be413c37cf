#pragma once

#include "demo_data.h"
#include "token_store.h"

#include <chrono>

namespace trovel::demo {

inline constexpr std::chrono::seconds accessTokenLifetime = std::chrono::minutes(15);

// Everything the server holds, in memory: the seeded data as the routes change it, and the
// sessions of the shop and of the console, kept apart so that neither token opens the other.
struct DemoState {
    DemoData data = seededDemoData();
    TokenStore shopSessions{accessTokenLifetime};
    TokenStore consoleSessions{accessTokenLifetime};
};

}  // namespace trovel::demo
