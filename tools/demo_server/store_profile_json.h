#pragma once

#include "demo_data.h"
#include "json_reply.h"

namespace trovel::demo {

// The store profile with its sixteen keys in the settings' order; empty optional fields as null.
Json storeProfileJson(const DemoStoreProfile& profile);

}  // namespace trovel::demo
