/*
 * Turns dashboard figures into what the charts draw: axis heights, grid values, label texts, and
 * ring sections with a size, a colour and a label. The functions change no shared state and can be
 * called in any order; the label positions build on the label step, and the payment ring builds on
 * the filtered tenders and the palette. Amounts are summed as Decimal and become doubles only for
 * sizes and ratios.
 */
#include "features/dashboard/chart_math.h"

#include "core/format/number_format.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <cmath>

namespace trovel {

namespace {

double chartAmount(const Decimal& amount)
{
    return amount.toPlainString().toDouble();
}

const QLocale& chartEnglish()
{
    // Built once and fixed to English, so month names and AM/PM do not follow the machine's
    // language.
    static const QLocale english(QLocale::English, QLocale::UnitedKingdom);
    return english;
}

}  // namespace

double trendAxisMaximum(const std::vector<DailySalesPoint>& points)
{
    double greatest = 0;
    for (const DailySalesPoint& point : points)
        greatest = std::max(greatest, chartAmount(point.netSales));
    // The added 1 keeps the axis above 0 without sales: no points give 1, a greatest day of 500
    // gives 601.
    return greatest * 1.2 + 1;
}

QString trendValueLabel(double value)
{
    // The unit is chosen before rounding, so 999.6 reads "1000" while 1000 reads "1.0k".
    if (value >= 1000)
        return QString::number(value / 1000, 'f', 1) + QLatin1Char('k');
    return QString::number(value, 'f', 0);
}

std::vector<double> trendGridValues(double axisMaximum)
{
    std::vector<double> values;
    for (int quarter = 0; quarter <= 4; ++quarter)
        values.push_back(axisMaximum * quarter / 4);
    return values;
}

int bottomLabelStep(int pointCount)
{
    // Without this, clamp would get an upper bound below its lower one, which is undefined.
    if (pointCount <= 0)
        return 1;
    // Adding 4 before the integer division rounds up: 30 points give 34 / 5 = 6, so labels stand
    // at 0, 6, 12, 18 and 24. The step must stay at least 1, or the loop in bottomLabelPositions
    // would not end.
    return std::clamp((pointCount + 4) / 5, 1, pointCount);
}

std::vector<int> bottomLabelPositions(int pointCount)
{
    std::vector<int> positions;
    const int step = bottomLabelStep(pointCount);
    for (int i = 0; i < pointCount; i += step)
        positions.push_back(i);
    return positions;
}

QString chartDayLabel(const QDate& date)
{
    return chartEnglish().toString(date, QStringLiteral("d MMM"));
}

QString chartDateTimeLabel(const QDateTime& dateTime)
{
    return chartEnglish().toString(dateTime.toLocalTime(), QStringLiteral("d MMM, h:mm AP"));
}

QStringList trendTooltipLines(const DailySalesPoint& point)
{
    const QString bills = QString::number(point.invoiceCount) +
                          (point.invoiceCount == 1 ? QStringLiteral(" bill") : QStringLiteral(" bills"));
    return {chartDayLabel(point.date), money(point.netSales), bills};
}

std::vector<TenderTotal> paidTenders(const std::vector<TenderTotal>& tenders)
{
    std::vector<TenderTotal> paid;
    std::copy_if(tenders.begin(), tenders.end(), std::back_inserter(paid),
                 [](const TenderTotal& tender) { return tender.total > Decimal(0); });
    return paid;
}

QColor paymentColour(int index)
{
    static const std::array<QRgb, 6> palette{0xFF0D9488, 0xFF4F46E5, 0xFFD97706, 0xFF0284C7, 0xFFE11D48, 0xFF94A3B8};
    // The index wraps round: a seventh paid tender (index 6) gets the first colour again.
    return QColor::fromRgba(palette[std::size_t(index) % palette.size()]);
}

std::vector<RingSection> paymentSections(const std::vector<TenderTotal>& tenders)
{
    const std::vector<TenderTotal> paid = paidTenders(tenders);
    Decimal sum;
    for (const TenderTotal& tender : paid)
        sum += tender.total;
    std::vector<RingSection> sections;
    for (std::size_t i = 0; i < paid.size(); ++i) {
        const double size = chartAmount(paid[i].total);
        // The sum holds only amounts above 0, so it cannot be 0 here. Each share is rounded on its
        // own, so labels need not add up to 100: three equal tenders read 33% each.
        const double share = size / chartAmount(sum) * 100;
        sections.push_back({size, paymentColour(int(i)), QString::number(std::round(share), 'f', 0) + QLatin1Char('%')});
    }
    return sections;
}

std::vector<RingSection> stockSections(const DashboardStockHealth& health)
{
    std::vector<RingSection> sections;
    const auto add = [&sections](std::int64_t count, QRgb colour) {
        if (count > 0)
            sections.push_back({double(count), QColor::fromRgba(colour), QString::number(count)});
    };
    add(health.inStock, 0xFF059669);
    add(health.lowStock, 0xFFD97706);
    add(health.outOfStock, 0xFFE11D48);
    // Also when products are counted but none falls in a section: the ring has nothing to share.
    if (sections.empty())
        sections.push_back({1, emptyRingColour, QString()});
    return sections;
}

QString growthPillText(double percent)
{
    const QString arrow = percent >= 0 ? QStringLiteral("↑") : QStringLiteral("↓");
    // The sign shows only in the arrow: -12.5 gives a down arrow and 13%.
    return arrow + QString::number(std::floor(std::abs(percent) + 0.5), 'f', 0) + QLatin1Char('%');
}

double revenueShare(const Decimal& revenue, const Decimal& greatest)
{
    if (!(greatest > Decimal(0)))
        return 0;
    // A negative revenue gives an empty bar instead of a negative length.
    return std::clamp(chartAmount(revenue) / chartAmount(greatest), 0.0, 1.0);
}

}  // namespace trovel
