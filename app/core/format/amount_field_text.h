#pragma once

#include "core/decimal.h"

#include <QString>

namespace trovel {

// An amount put back into a field: two decimals when it has at most two ("1500.00"), else its
// plain form, so that saving it unchanged keeps the same value.
QString amountFieldText(const Decimal& amount);

}  // namespace trovel
