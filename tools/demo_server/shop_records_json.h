#pragma once

#include "demo_data.h"
#include "json_reply.h"

namespace trovel::demo {

// A user as the shop's staff routes and the console's tenant routes give it; withRoles adds its role ids.
Json demoUserJson(const DemoUser& user, bool withRoles);
// The role ids a body names under "role_ids", each a role of the shop, each once; none when absent.
QStringList demoRoleIdsFrom(DemoShop& shop, const Json& body);
// A registered device as the device routes and the console give it.
Json demoDeviceJson(const DemoDevice& device);
// A new pairing code of the shop, valid ten minutes and unique among every shop's live codes.
PairingCode issuePairingCode(DemoData& data, DemoShop& shop);

}  // namespace trovel::demo
