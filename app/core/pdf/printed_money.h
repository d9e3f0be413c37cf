#pragma once

#include "core/decimal.h"

#include <QString>

namespace trovel::pdf {

// An amount as the PDF documents print it, whose fonts have no rupee sign: "Rs. 1234.50", two
// decimals rounded half away from zero, no grouping, "Rs. -0.40" below zero.
QString printedMoney(const Decimal& amount);

}  // namespace trovel::pdf
