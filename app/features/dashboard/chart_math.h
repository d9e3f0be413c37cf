#pragma once

#include "features/dashboard/dashboard_overview.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <vector>

namespace trovel {

// The arithmetic and texts of the analytics charts, apart from their painting.

// The top of the trend's value axis: the greatest net sales (0 when all are below) times 1.2, plus 1.
double trendAxisMaximum(const std::vector<DailySalesPoint>& points);
// A left label: thousands with one decimal and "k" from 1000 ("1.5k"), else no decimals ("250").
QString trendValueLabel(double value);
// The values of the horizontal grid lines and left labels: every quarter of the axis, from 0.
std::vector<double> trendGridValues(double axisMaximum);
// Every k-th point gets a bottom label, k being the point count over 5 rounded up, within 1..count.
int bottomLabelStep(int pointCount);
std::vector<int> bottomLabelPositions(int pointCount);
// "14 Dec" (a calendar day) and "14 Dec, 3:05 PM" (a moment, in local time), in English.
QString chartDayLabel(const QDate& date);
QString chartDateTimeLabel(const QDateTime& dateTime);
// The three lines shown for a hovered day: its date, its net sales, its bills.
QStringList trendTooltipLines(const DailySalesPoint& point);

// One section of a ring chart; an empty label draws none.
struct RingSection {
    double size;
    QColor colour;
    QString label;
};

// The tenders that took anything, in the server's order.
std::vector<TenderTotal> paidTenders(const std::vector<TenderTotal>& tenders);
QColor paymentColour(int index);
// One section per paid tender, labelled with its whole-percent share ("75%").
std::vector<RingSection> paymentSections(const std::vector<TenderTotal>& tenders);
// In stock, low and out of stock, each only when above 0; a grey unlabelled ring when none is.
std::vector<RingSection> stockSections(const DashboardStockHealth& health);
inline const QColor emptyRingColour = QColor::fromRgba(0xFFE2E8F0);

// The growth pill: an arrow up from 0, down below, and the size in whole percent, halves up.
QString growthPillText(double percent);
// A best seller's bar: its revenue over the greatest, 0 when the greatest is not above 0.
double revenueShare(const Decimal& revenue, const Decimal& greatest);

}  // namespace trovel
