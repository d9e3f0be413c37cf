/*
 * Builds the analytics dashboard's widgets from one DashboardOverview: the grid of key figures,
 * the pair of balance lists, and a function for each remaining card. The overview is read while
 * the widgets are built and nothing here refreshes them, so new data means new widgets. Where a
 * card depends on a list, an empty list gives the same card with a centred sentence instead of
 * rows. Child widgets are parented to the card or row that shows them and are deleted with it. Of
 * the code here, only the grid's shape and the direction of the balance lists depend on the width.
 */
#include "features/dashboard/overview_cards.h"

#include "core/format/number_format.h"
#include "core/theme/app_colors.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/icon_tile.h"
#include "features/dashboard/chart_math.h"
#include "features/dashboard/insight_card.h"
#include "features/dashboard/kpi_card.h"
#include "features/dashboard/ring_chart.h"
#include "features/dashboard/trend_chart.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>

namespace trovel {

namespace {

// fromRgba takes the top byte as alpha, so the leading FF is what makes these colours opaque.
const QColor amberAccent = QColor::fromRgba(0xFFD97706);
const QColor roseAccent = QColor::fromRgba(0xFFE11D48);

// The plain text format matters because names from the data pass through here: without it Qt may
// take a name containing tags for rich text and swallow part of it.
QLabel* overviewText(const QString& text, int pixelSize, bool bold, const QColor& colour, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

QLabel* emptyText(const QString& text, QWidget* parent)
{
    QLabel* label = overviewText(text, 13, false, AppColors::secondaryText, parent);
    label->setObjectName(QStringLiteral("overview_empty_text"));
    label->setAlignment(Qt::AlignCenter);
    // Keeps an empty card from shrinking to the height of a single line of text.
    label->setMinimumHeight(60);
    return label;
}

// The parent must not be null, since its font is the starting point for the label's.
ElidedLabel* overviewName(const QString& text, QWidget* parent)
{
    QFont font = parent->font();
    font.setPixelSize(13);
    font.setWeight(QFont::DemiBold);
    return new ElidedLabel(text, AppColors::mainText, font, parent);
}

// A round dot of one colour before a legend row.
class LegendDot : public QWidget {
public:
    LegendDot(const QColor& colour, QWidget* parent) : QWidget(parent), m_colour(colour) { setFixedSize(10, 10); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_colour);
        painter.drawEllipse(rect());
    }

private:
    QColor m_colour;
};

// Returns one widget rather than a layout, so that a row can carry its own accessible name.
QWidget* legendRow(const QColor& colour, const QString& name, const QString& value, QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("legend_row"));
    // Joins both texts so that assistive tools can announce the row as a whole, for example "In
    // Stock: 12".
    row->setAccessibleName(name + QStringLiteral(": ") + value);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(new LegendDot(colour, row));
    // The stretch gives the name all the spare width, which pushes the value to the right edge.
    layout->addWidget(overviewText(name, 13, false, AppColors::mainText, row), 1);
    layout->addWidget(overviewText(value, 13, true, AppColors::mainText, row));
    return row;
}

// A best seller's bar: teal on a light grey track, filled to its share.
class RevenueBar : public QWidget {
public:
    // The share is a fraction of the full width: 0.25 on a bar 200 pixels wide fills 50. It is not
    // clamped here; above 1 the fill is simply cut at the widget's edge.
    RevenueBar(double share, QWidget* parent) : QWidget(parent), m_share(share) { setFixedHeight(6); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppColors::chipGrey);
        painter.drawRoundedRect(QRectF(rect()), 3, 3);
        // A share of zero or less leaves the bare track. Without the early return a negative share
        // would give a rectangle of negative width.
        if (m_share <= 0)
            return;
        painter.setBrush(AppColors::primary);
        painter.drawRoundedRect(QRectF(0, 0, width() * m_share, height()), 3, 3);
    }

private:
    double m_share;
};

// Serves both balance lists. The line types keep their amount in different fields, balance and
// payable, so the caller passes a pointer to the member to read; both types must have a name. The
// accent colours the icon as well as the amounts.
template <class Line>
InsightCard* balanceCard(const QString& key, const QString& title, const QColor& accent,
                         const std::vector<Line>& lines, Decimal Line::*amount, const QString& empty, QWidget* parent)
{
    auto* card = new InsightCard(key, QStringLiteral("account_balance_wallet"), title, parent, accent);
    if (lines.empty())
        card->body()->addWidget(emptyText(empty, card));
    // Shows at most five rows: 8 lines give 5, 3 give 3, and none skips the loop. Nothing is
    // sorted here, so the rows are the greatest balances only if the list arrives in that order.
    // The explicit type lets std::min compare the size with a plain 5.
    for (std::size_t i = 0; i < std::min<std::size_t>(lines.size(), 5); ++i) {
        auto* row = new QHBoxLayout;
        ElidedLabel* name = overviewName(lines[i].name, card);
        // Each row's name has the same object name, so a search by that name finds the whole set
        // and its size is the number of rows.
        name->setObjectName(key + QStringLiteral("_row"));
        row->addWidget(name, 1);
        // The member pointer picks the amount out of this line.
        row->addWidget(overviewText(money(lines[i].*amount), 13, true, accent, card));
        card->body()->addLayout(row);
    }
    return card;
}

}  // namespace

// Cells are added in reading order.
KpiGrid::KpiGrid(const DashboardOverview& overview, QWidget* parent) : RatioGrid(parent)
{
    setObjectName(QStringLiteral("dashboard_kpi_grid"));
    // The only card that is given a growth; the others pass nullopt and so have no pill.
    addCell(new KpiCard(QStringLiteral("kpi_today_net_sales"), QStringLiteral("Today's Net Sales"),
                        money(overview.today.netSales), QStringLiteral("trending_up"), QColor::fromRgba(0xFF0D9488),
                        QColor::fromRgba(0xFF059669), overview.netSalesGrowthPct()));
    addCell(new KpiCard(QStringLiteral("kpi_today_invoices"), QStringLiteral("Today's Invoices"),
                        QString::number(overview.today.invoiceCount), QStringLiteral("receipt_long"),
                        QColor::fromRgba(0xFF4F46E5), QColor::fromRgba(0xFF7C3AED), std::nullopt));
    addCell(new KpiCard(QStringLiteral("kpi_receivables"), QStringLiteral("Total Receivables"),
                        money(overview.totalReceivables), QStringLiteral("call_received"), QColor::fromRgba(0xFFD97706),
                        QColor::fromRgba(0xFFEA580C), std::nullopt));
    addCell(new KpiCard(QStringLiteral("kpi_payables"), QStringLiteral("Total Payables"), money(overview.totalPayables),
                        QStringLiteral("call_made"), QColor::fromRgba(0xFFE11D48), QColor::fromRgba(0xFFDB2777),
                        std::nullopt));
    addCell(new KpiCard(QStringLiteral("kpi_stock_value"), QStringLiteral("Stock Value"),
                        money(overview.stockHealth.totalStockValue), QStringLiteral("inventory_2"),
                        QColor::fromRgba(0xFF0284C7), QColor::fromRgba(0xFF2563EB), std::nullopt));
}

// A width of exactly wideFrom already counts as wide.
RatioGrid::Shape KpiGrid::shapeFor(int width) const
{
    return width >= wideFrom ? Shape{3, 2.0} : Shape{2, 1.5};
}

// Starts stacked, with the spacing that goes with it; the first resize event turns the layout if
// the widget is wide enough.
BalanceCards::BalanceCards(const DashboardOverview& overview, QWidget* parent)
    : QWidget(parent), m_layout(new QBoxLayout(QBoxLayout::TopToBottom, this))
{
    setObjectName(QStringLiteral("dashboard_balances"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    // Equal stretch shares the width when the cards stand side by side, and the top alignment lets
    // the shorter one keep its height instead of growing to match its neighbour.
    m_layout->addWidget(balanceCard(QStringLiteral("dashboard_receivables_card"), QStringLiteral("Top Debtors"),
                                    amberAccent, overview.receivables, &ReceivableLine::balance,
                                    QStringLiteral("No outstanding receivables"), this),
                        1, Qt::AlignTop);
    m_layout->addWidget(balanceCard(QStringLiteral("dashboard_payables_card"), QStringLiteral("Top Creditors"),
                                    roseAccent, overview.payables, &PayableLine::payable,
                                    QStringLiteral("No outstanding payables"), this),
                        1, Qt::AlignTop);
    m_layout->setSpacing(20);
}

// The layout's direction is itself the state, so there is no separate flag that could disagree
// with it.
bool BalanceCards::sideBySide() const
{
    return m_layout->direction() == QBoxLayout::LeftToRight;
}

void BalanceCards::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool wide = event->size().width() >= wideFrom;
    // Acts only when the width crosses wideFrom; otherwise each step of a window drag would set
    // the layout afresh.
    if (wide == sideBySide())
        return;
    // Direction and spacing change together: 16 between columns, 20 between stacked cards, as in
    // the constructor.
    m_layout->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_layout->setSpacing(wide ? 16 : 20);
}

InsightCard* salesTrendCard(const DashboardOverview& overview, QWidget* parent)
{
    auto* card = new InsightCard(QStringLiteral("dashboard_sales_trend_card"), QStringLiteral("show_chart"),
                                 QStringLiteral("14-Day Sales Trend"), parent);
    // The early return still hands back a complete card, so callers can place it without testing
    // for null.
    if (overview.salesTrend.empty()) {
        card->body()->addWidget(emptyText(QStringLiteral("No sales yet"), card));
        return card;
    }
    auto* chart = new TrendChart(card);
    chart->setObjectName(QStringLiteral("dashboard_trend_chart"));
    chart->setAccessibleName(QStringLiteral("14-Day Sales Trend"));
    // The height is fixed here, so only the width follows the card.
    chart->setFixedHeight(220);
    chart->setPoints(overview.salesTrend);
    card->body()->addWidget(chart);
    return card;
}

InsightCard* paymentMixCard(const DashboardOverview& overview, QWidget* parent)
{
    const QString title = QStringLiteral("Payment Mix (Last 30 Days)");
    auto* card = new InsightCard(QStringLiteral("dashboard_payment_mix_card"), QStringLiteral("pie_chart"), title, parent);
    // The ring and the legend are both built from this filtered list. Using byTender for one of
    // them could shift the indexes, and with them the colours.
    const std::vector<TenderTotal> paid = paidTenders(overview.last30Days.byTender);
    if (paid.empty()) {
        card->body()->addWidget(emptyText(QStringLiteral("No payments yet"), card));
        return card;
    }
    auto* row = new QHBoxLayout;
    row->setSpacing(20);
    auto* ring = new RingChart(40, 40, card);
    ring->setObjectName(QStringLiteral("dashboard_payment_ring"));
    ring->setAccessibleName(title);
    ring->setSections(paymentSections(paid));
    row->addWidget(ring);
    auto* legend = new QVBoxLayout;
    // The colour is chosen by position, so row i must stand for the same tender as section i of
    // the ring; keep both in the order of paid.
    for (std::size_t i = 0; i < paid.size(); ++i)
        legend->addWidget(legendRow(paymentColour(int(i)), paid[i].method, money(paid[i].total), card));
    legend->addStretch();
    row->addLayout(legend, 1);
    card->body()->addLayout(row);
    return card;
}

// Has no empty state: with no products the legend still shows its three rows, with zeros.
InsightCard* stockHealthCard(const DashboardOverview& overview, QWidget* parent)
{
    const QString title = QStringLiteral("Stock Health");
    auto* card = new InsightCard(QStringLiteral("dashboard_stock_health_card"), QStringLiteral("inventory"), title, parent);
    const DashboardStockHealth& health = overview.stockHealth;
    auto* row = new QHBoxLayout;
    row->setSpacing(20);
    auto* ring = new RingChart(34, 36, card);
    ring->setObjectName(QStringLiteral("dashboard_stock_ring"));
    ring->setAccessibleName(title);
    ring->setSections(stockSections(health));
    row->addWidget(ring);
    auto* legend = new QVBoxLayout;
    // The legend's colours are written out here and in the next two rows, apart from the ring's,
    // which come from stockSections. Change them together, or a row would no longer match its part
    // of the ring.
    legend->addWidget(legendRow(QColor::fromRgba(0xFF059669), QStringLiteral("In Stock"), QString::number(health.inStock), card));
    legend->addWidget(legendRow(QColor::fromRgba(0xFFD97706), QStringLiteral("Low Stock"), QString::number(health.lowStock), card));
    legend->addWidget(legendRow(QColor::fromRgba(0xFFE11D48), QStringLiteral("Out of Stock"),
                                QString::number(health.outOfStock), card));
    auto* divider = new QFrame(card);
    divider->setFrameShape(QFrame::HLine);
    // name() gives the form #rrggbb, so any alpha in the border colour is dropped.
    divider->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::border.name()));
    legend->addWidget(divider);
    QLabel* total = overviewText(QString::number(health.totalProducts) + QStringLiteral(" products total"), 12, true,
                                 AppColors::secondaryText, card);
    total->setObjectName(QStringLiteral("dashboard_stock_total"));
    legend->addWidget(total);
    // Takes the height left over beside the ring, so the legend's rows stay together at the top.
    legend->addStretch();
    row->addLayout(legend, 1);
    card->body()->addLayout(row);
    return card;
}

InsightCard* bestSellersCard(const DashboardOverview& overview, QWidget* parent)
{
    auto* card = new InsightCard(QStringLiteral("dashboard_top_products_card"), QStringLiteral("emoji_events"),
                                 QStringLiteral("Best Sellers (Last 30 Days)"), parent);
    if (overview.topProducts.empty()) {
        card->body()->addWidget(emptyText(QStringLiteral("No sales yet"), card));
        return card;
    }
    // The greatest revenue must be known before the first bar is made, hence two passes. Searching
    // for it, rather than taking the first line, means the bars do not rely on the order of the
    // list.
    Decimal greatest;
    for (const TopProductLine& line : overview.topProducts)
        greatest = std::max(greatest, line.revenue);
    for (std::size_t i = 0; i < overview.topProducts.size(); ++i) {
        const TopProductLine& line = overview.topProducts[i];
        auto* row = new QHBoxLayout;
        row->setSpacing(10);
        // The rank is the place in the list, counted from 1; it is not worked out from the
        // revenue, so the list has to arrive in ranking order.
        QLabel* rank = overviewText(QString::number(i + 1), 13, true, AppColors::secondaryText, card);
        // A fixed width makes the names start at the same place whether the rank has one digit or
        // two.
        rank->setFixedWidth(22);
        row->addWidget(rank);
        auto* nameAndBar = new QVBoxLayout;
        nameAndBar->setSpacing(4);
        ElidedLabel* name = overviewName(line.name, card);
        name->setObjectName(QStringLiteral("dashboard_top_product_name"));
        nameAndBar->addWidget(name);
        // The bar compares a product with the best one, not with the total of all sales.
        nameAndBar->addWidget(new RevenueBar(revenueShare(line.revenue, greatest), card));
        // Name and amount split the width left by the rank at about 3 to 2, so the bars of the
        // rows have nearly equal tracks and can be compared by eye.
        row->addLayout(nameAndBar, 3);
        QLabel* amount = overviewText(money(line.revenue), 13, true, AppColors::mainText, card);
        // The label is wider than its text because of the stretch, so it needs the alignment to
        // bring the amounts to a common right edge.
        amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(amount, 2);
        card->body()->addLayout(row);
    }
    return card;
}

InsightCard* recentActivityCard(const DashboardOverview& overview, QWidget* parent)
{
    auto* card = new InsightCard(QStringLiteral("dashboard_recent_activity_card"), QStringLiteral("history"),
                                 QStringLiteral("Recent Activity"), parent);
    if (overview.recentInvoices.empty()) {
        card->body()->addWidget(emptyText(QStringLiteral("No invoices yet"), card));
        return card;
    }
    for (const RecentInvoiceLine& invoice : overview.recentInvoices) {
        // The comparison ignores case, so "PAID" and "Paid" both count. Any other status, an empty
        // or unknown one included, gets the amber hourglass.
        const bool paid = invoice.paymentStatus.toLower() == QLatin1String("paid");
        const QColor colour = QColor::fromRgba(paid ? 0xFF059669 : 0xFFD97706);
        auto* row = new QHBoxLayout;
        row->setSpacing(10);
        auto* badge = new IconTile(paid ? QStringLiteral("check") : QStringLiteral("hourglass_empty"), colour, 18, 34,
                                   colour.lighter(185), 17, card);
        // The object name records which of the two states was chosen, so it can be told without
        // looking at the icon.
        badge->setObjectName(paid ? QStringLiteral("recent_paid_badge") : QStringLiteral("recent_pending_badge"));
        row->addWidget(badge);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        // The fallback applies only when there is no name at all; a name that is present but empty
        // is shown as it is.
        ElidedLabel* customer = overviewName(invoice.customerName.value_or(QStringLiteral("Walk-in Customer")), card);
        customer->setObjectName(QStringLiteral("recent_customer_name"));
        texts->addWidget(customer);
        QString line = invoice.invoiceNumber;
        // The separator is added together with the time, so an invoice without one shows its
        // number alone and no trailing dot.
        if (invoice.finalizedAt)
            line += QStringLiteral(" · ") + chartDateTimeLabel(*invoice.finalizedAt);
        QLabel* detail = overviewText(line, 12, false, AppColors::secondaryText, card);
        detail->setObjectName(QStringLiteral("recent_invoice_line"));
        texts->addWidget(detail);
        // The texts take the spare width, which keeps the badge at the left and the total at the
        // right.
        row->addLayout(texts, 1);
        row->addWidget(overviewText(money(invoice.grandTotal), 13, true, AppColors::mainText, card));
        card->body()->addLayout(row);
    }
    return card;
}

}  // namespace trovel
