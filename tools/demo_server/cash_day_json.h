#pragma once

#include "demo_data.h"
#include "json_reply.h"

namespace trovel::demo {

// A cash day as the cash-day routes answer it: a closed day's reckoning as it was closed, an
// open day's figures counted now, with no count and no variance.
Json cashDaySessionJson(const DemoShop& shop, const DemoCashDay& day);

}  // namespace trovel::demo
