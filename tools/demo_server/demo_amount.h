#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace trovel::demo {

// Exact amounts as integer counts of 10^-scale units: paise for money (scale 2), thousandths
// for quantities (scale 3), hundredths of a percent for tax rates (scale 2). Nothing goes
// through floating point.
inline constexpr int moneyScale = 2;
inline constexpr int quantityScale = 3;
inline constexpr int rateScale = 2;

// Plain decimal text ("-12.5", "3", ".5"): no exponent, no blanks, no grouping, at most
// `scale` fraction digits. Nothing for any other text or a value out of range.
std::optional<qint64> parseUnits(const QString& text, int scale);
// Exactly `scale` fraction digits ("1180.00").
QString formatFixed(qint64 units, int scale);
// No trailing fraction zeros or point ("2.5", "3").
QString formatPlain(qint64 units, int scale);
// Money text the demo keeps itself, in paise; 0 for text that does not read.
qint64 paiseOf(const QString& text);
// numerator / denominator rounded half away from zero; denominator above zero.
qint64 divideRounded(__int128 numerator, qint64 denominator);

}  // namespace trovel::demo
