/*
 * Turns raw usage figures into what a usage row shows: value text, bar fill, bar colour and
 * caption. The functions keep no state and can be called in any order.
 */
#include "features/platform/cloud_usage_format.h"

#include "core/theme/app_colors.h"

#include <QLocale>

#include <algorithm>

namespace trovel {

namespace {

constexpr double kibibyte = 1024.0;
constexpr double mebibyte = 1024.0 * 1024.0;
constexpr double gibibyte = 1024.0 * 1024.0 * 1024.0;
constexpr double groupedFrom = 1000.0;
constexpr int mostGroupedDecimals = 3;

QString groupedNumber(double value)
{
    QString text = QLocale(QLocale::English, QLocale::UnitedStates).toString(value, 'f', mostGroupedDecimals);
    // 1234.5 comes in as "1,234.500" and leaves as "1,234.5". 2000 comes in as "2,000.000" and is
    // cut to "2,000."; the point stops the loop, so the zeros before it survive, and is then
    // dropped itself.
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

}  // namespace

QString usageValueText(double value, const QString& unit)
{
    if (unit == QLatin1String("bytes")) {
        if (value >= gibibyte)
            return QString::number(value / gibibyte, 'f', 2) + QStringLiteral(" GB");
        if (value >= mebibyte)
            return QString::number(value / mebibyte, 'f', 1) + QStringLiteral(" MB");
        // The smallest unit shown, so 512 bytes reads "0.5 KB".
        return QString::number(value / kibibyte, 'f', 1) + QStringLiteral(" KB");
    }
    if (unit == QLatin1String("seconds"))
        return QString::number(value, 'f', 0) + QStringLiteral(" sec");
    if (value < groupedFrom)
        return QString::number(value, 'f', 0);
    return groupedNumber(value);
}

double usageBarFill(double percentUsed)
{
    // Usage over the quota, say 130 percent, gives a full bar and not one wider than its track.
    return std::clamp(percentUsed / 100.0, 0.0, 1.0);
}

QColor usageBarColour(double percentUsed)
{
    if (percentUsed >= 90)
        return AppColors::error;
    if (percentUsed >= 70)
        return AppColors::pending;
    return AppColors::success;
}

QString usageCaption(std::optional<double> percentUsed, const QDateTime& capturedAt)
{
    const QString time =
        QLocale(QLocale::English, QLocale::UnitedStates).toString(capturedAt.toLocalTime(), QStringLiteral("d MMM, HH:mm"));
    if (!percentUsed)
        return QStringLiteral("as of ") + time;
    return QString::number(*percentUsed, 'f', 1) + QStringLiteral("% used · as of ") + time;
}

}  // namespace trovel
