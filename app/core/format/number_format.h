#pragma once

#include "core/decimal.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace trovel {

// Rupee text with Indian digit grouping and exactly two decimals, rounded half away from zero:
// "₹12,34,567.50", "-₹250.00"; no amount counts as zero. Works on the exact decimal, so amounts
// of any size keep every digit.
QString money(const std::optional<Decimal>& amount);

// An integer with Indian digit grouping: "12,34,567", "-1,500".
QString intGrouped(qint64 value);

}  // namespace trovel
