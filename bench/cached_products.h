#pragma once

#include "core/json/json.h"

#include <vector>

namespace trovel::bench {

// The product cache the offline search benchmarks fill: 100,000 products with sku "FEED-000123",
// names mixing capitals and small letters, a Tamil name on a third of the products and every
// tenth product inactive. The same rows on every call.
std::vector<Json> cachedProducts();

}  // namespace trovel::bench
