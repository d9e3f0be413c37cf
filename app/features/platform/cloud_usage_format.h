#pragma once

#include <QColor>
#include <QDateTime>
#include <QString>

#include <optional>

namespace trovel {

// A usage figure in its unit: bytes as KB, MB or GB (powers of 1024), seconds as whole " sec",
// any other unit as a bare number, below 1000 whole, from 1000 with en_US grouping and at most
// three decimals.
QString usageValueText(double value, const QString& unit);
// How far a usage bar is filled, 0 to 1.
double usageBarFill(double percentUsed);
// Rose from 90 percent, amber from 70, green below.
QColor usageBarColour(double percentUsed);
// "45.0% used · as of 3 Mar, 14:05", or "as of 3 Mar, 14:05" without a percent; local time.
QString usageCaption(std::optional<double> percentUsed, const QDateTime& capturedAt);

}  // namespace trovel
