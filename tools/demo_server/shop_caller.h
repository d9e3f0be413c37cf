#pragma once

#include "demo_state.h"

#include <QHttpServerRequest>

namespace trovel::demo {

// The shop user behind an authenticated request.
struct ShopCaller {
    DemoShop& shop;
    DemoUser& user;
    SessionOwner session;
};

// A missing, unknown or expired access token is a 401, so the client refreshes.
ShopCaller requireShopCaller(DemoState& state, const QHttpServerRequest& request);
// 403 unless the caller holds the permission code.
void requirePermission(const ShopCaller& caller, const QString& code);

}  // namespace trovel::demo
