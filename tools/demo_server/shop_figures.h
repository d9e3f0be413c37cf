#pragma once

#include <QString>

namespace trovel::demo {

struct DemoProduct;
struct DemoShop;
struct DemoSupplier;

// "OUT_OF_STOCK" at or below zero, "LOW_STOCK" at or below the reorder level, else "OK".
const char* stockStatus(const DemoShop& shop, const DemoProduct& product);
// Goods received less payments made, in two-decimal form.
QString supplierPayable(const DemoSupplier& supplier);

}  // namespace trovel::demo
