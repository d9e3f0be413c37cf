/*
 * Shows the sales figures of a chosen period and exports them as CSV. The period and the optional
 * summary are the shared state: load() requests the period, stores the reply and rebuilds the
 * rows, while showActions sets the range text and the visibility of the export button and the
 * tender card. Picking a new period drops the old summary before loading, so a summary on hand
 * belongs to the period on view. Rows are thrown away and built anew for each reply instead of
 * being updated in place.
 */
#include "features/reports/sales_summary_tab.h"

#include "core/async/detach.h"
#include "core/export/csv_export.h"
#include "core/format/date_format.h"
#include "core/format/number_format.h"
#include "core/services/app_services.h"
#include "core/theme/app_colors.h"
#include "core/time/clock.h"
#include "core/widgets/card_frame.h"
#include "core/widgets/icon_font.h"
#include "core/widgets/scrolling_column.h"
#include "core/widgets/styled_label.h"
#include "core/widgets/tappable_card.h"
#include "features/reports/report_exports.h"
#include "features/reports/report_look.h"
#include "shared/reports/reports_api.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace trovel {

namespace {

// The earliest day the range picker is given.
const QDate firstReportDate(2020, 1, 1);

// Makes a card with a fixed title and hands back, through rows, an inner layout for the changing
// lines. Because the title sits outside that layout, clearRows can empty it without removing the
// title.
CardFrame* titledCard(const QString& title, QVBoxLayout*& rows, QWidget* parent)
{
    auto* card = new CardFrame(parent);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(8);
    layout->addWidget(styledLabel(title, 15, QFont::DemiBold, AppColors::mainText, card));
    rows = new QVBoxLayout;
    rows->setSpacing(6);
    layout->addLayout(rows);
    return card;
}

// A label on the left and its value on the right.
QWidget* statRow(const QString& label, const QString& value, const QColor& labelColour, const QColor& colour,
                 bool strong, QWidget* parent, const QString& valueKey = QString())
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    const QFont::Weight weight = strong ? QFont::Bold : QFont::Normal;
    QLabel* name = styledLabel(label, 14, weight, labelColour, row);
    QLabel* figure = styledLabel(value, 14, strong ? QFont::Bold : QFont::DemiBold, colour, row);
    // Plain text is forced because QLabel otherwise detects rich text by itself, and a tender's
    // name comes from the reply; markup-like characters in it are shown as typed.
    figure->setTextFormat(Qt::PlainText);
    name->setTextFormat(Qt::PlainText);
    if (!valueKey.isEmpty())
        figure->setObjectName(valueKey);
    layout->addWidget(name, 1);
    layout->addWidget(figure);
    return row;
}

// Empties the layout for the next set of rows. takeAt hands over the item but not its widget, so
// both have to be disposed of; the widget goes through deleteLater, which waits for the event
// loop. The loop ends when takeAt returns null, so an empty layout is fine.
void clearRows(QVBoxLayout* rows)
{
    while (QLayoutItem* item = rows->takeAt(0)) {
        if (QWidget* widget = item->widget())
            widget->deleteLater();
        delete item;
    }
}

}  // namespace

// The period starts as today alone, with both ends on the same date.
SalesSummaryTab::SalesSummaryTab(AppServices& services, QWidget* parent)
    : QWidget(parent), m_services(services), m_range{Clock::today(), Clock::today()}
{
    const ScrollingColumn column = makeScrollingColumn(this, QMargins(16, 16, 16, 24), 12);
    column.area->setObjectName(QStringLiteral("sales_summary_list"));

    auto* header = new CardFrame(column.holder);
    auto* headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(16, 14, 16, 14);
    headerLayout->addWidget(styledLabel(QStringLiteral("Sales & Revenue Intelligence"), 17, QFont::Bold,
                                        AppColors::mainText, header));
    headerLayout->addWidget(styledLabel(QStringLiteral("Total turnover, tax collections and tender breakdown"), 13,
                                        QFont::Normal, AppColors::secondaryText, header));
    column.rows->addWidget(header);

    auto* rangeRow = new QHBoxLayout;
    auto* tile = new TappableCard(column.holder);
    tile->setObjectName(QStringLiteral("sales_date_range_tile"));
    auto* tileLayout = new QVBoxLayout(tile);
    tileLayout->setContentsMargins(14, 10, 14, 10);
    tileLayout->addWidget(styledLabel(QStringLiteral("Period Range"), 12, QFont::Normal, AppColors::secondaryText, tile));
    // Created empty; showActions writes the period into it.
    m_rangeText = styledLabel(QString(), 15, QFont::DemiBold, AppColors::mainText, tile);
    m_rangeText->setObjectName(QStringLiteral("sales_date_range_text"));
    tileLayout->addWidget(m_rangeText);
    connect(tile, &TappableCard::tapped, this, [this] { detach(pickRange()); });
    m_export = new QToolButton(column.holder);
    m_export->setObjectName(QStringLiteral("sales_export_csv_button"));
    m_export->setIcon(IconFont::icon(QStringLiteral("download"), AppColors::primary, 22));
    m_export->setToolTip(QStringLiteral("Export CSV"));
    m_export->setAccessibleName(QStringLiteral("Export CSV"));
    m_export->setAutoRaise(true);
    connect(m_export, &QToolButton::clicked, this, [this] { detach(exportCsv()); });
    rangeRow->addWidget(tile, 1);
    rangeRow->addWidget(m_export);
    column.rows->addLayout(rangeRow);

    auto* figures = new QWidget;
    auto* figureRows = new QVBoxLayout(figures);
    figureRows->setContentsMargins(0, 0, 0, 0);
    figureRows->setSpacing(12);
    m_breakdown = titledCard(QStringLiteral("Financial Breakdown"), m_breakdownRows, figures);
    m_breakdown->setObjectName(QStringLiteral("sales_breakdown_card"));
    figureRows->addWidget(m_breakdown);
    m_tenders = titledCard(QStringLiteral("Payment Tenders Received"), m_tenderRows, figures);
    m_tenders->setObjectName(QStringLiteral("sales_tenders_card"));
    figureRows->addWidget(m_tenders);

    LoadViewParts parts;
    parts.failureKey = QStringLiteral("sales_summary_error");
    parts.content = figures;
    parts.failureMargins = QMargins(0, 0, 0, 12);
    m_view = new LoadView(this, parts, column.holder);
    // Content means a stored summary, even one whose figures are all zero, so a period without
    // sales still shows its breakdown.
    m_view->setHasContent([this] { return m_summary.has_value(); });
    m_view->onRetry([this] { return load(); });
    m_view->onShown([this] { showActions(); });
    column.rows->addWidget(m_view);
    column.rows->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(column.area);

    // Run once before the first reply, so the period is readable at once and the export button and
    // tender card are hidden while there is no summary.
    showActions();
    detach(load());
}

QCoro::Task<> SalesSummaryTab::load()
{
    // The period is read when the request is made, so a caller must set m_range before calling
    // load().
    co_await m_view->load(ReportsApi(m_services.apiClient()).salesSummary(m_range.start, m_range.end),
                          [this](SalesSummary found) {
                              // Stored first, because showSummary reads m_summary without checking
                              // it.
                              m_summary = std::move(found);
                              showSummary();
                          });
}

QCoro::Task<> SalesSummaryTab::pickRange()
{
    // The tab may be destroyed while the picker is open. The guarded pointer then turns null, and
    // the coroutine must end before it touches a member.
    QPointer<SalesSummaryTab> self(this);
    // The last day offered is the date 24 hours from now: at 10:00 on 5 May it is 6 May.
    const QDate last = Clock::now().addSecs(24 * 60 * 60).date();
    const std::optional<DateRange> picked = co_await pickDateRange(this, m_range, firstReportDate, last);
    if (!picked || !self)
        co_return;
    m_range = *picked;
    // No figure of the period before stands under the new one while it loads.
    m_summary.reset();
    clearRows(m_breakdownRows);
    clearRows(m_tenderRows);
    // Comes after the reset, since the view's content check reads m_summary and must now answer
    // no.
    m_view->refresh();
    co_await load();
}

QCoro::Task<> SalesSummaryTab::exportCsv()
{
    // Without a summary there are no figures to write, and dereferencing the empty optional would
    // be undefined.
    if (!m_summary)
        co_return;
    // pickRange drops the summary whenever it changes m_range, which keeps the period in the file
    // name and the figures together.
    CsvExport file = salesSummaryExport(*m_summary, m_range);
    co_await trovel::exportCsv(m_services.platform(), std::move(file.fileName), std::move(file.headers),
                               std::move(file.rows));
}

void SalesSummaryTab::showActions()
{
    m_rangeText->setText(formatDate(m_range.start) + QStringLiteral(" – ") + formatDate(m_range.end));
    m_export->setVisible(m_summary.has_value());
    // The first test also guards the dereference after it. A summary without tenders hides the
    // whole card, so its title does not stand over nothing.
    m_tenders->setVisible(m_summary && !m_summary->byTender.empty());
}

void SalesSummaryTab::showSummary()
{
    // A reload arrives with the former rows still in place; without clearing, the new ones would
    // be added below them.
    clearRows(m_breakdownRows);
    clearRows(m_tenderRows);
    QWidget* breakdown = m_breakdown;
    // Adds an ordinary breakdown row. The optional key becomes the object name of the value label,
    // not of the row; of these rows the invoice count alone passes one.
    const auto addStat = [&](const QString& label, const QString& value, const QString& key = QString()) {
        m_breakdownRows->addWidget(
            statRow(label, value, AppColors::secondaryText, AppColors::mainText, false, breakdown, key));
    };
    addStat(QStringLiteral("Invoices"), QString::number(m_summary->invoiceCount), QStringLiteral("sales_invoice_count"));
    addStat(QStringLiteral("Gross Sales"), money(m_summary->grossSales));
    addStat(QStringLiteral("Discounts"), money(m_summary->discountTotal));
    addStat(QStringLiteral("Tax"), money(m_summary->taxTotal));
    auto* divider = new QFrame(breakdown);
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::border.name()));
    m_breakdownRows->addWidget(divider);
    // Net sales stands below the divider, bold and in the primary colour, as the result of the
    // lines above it.
    m_breakdownRows->addWidget(
        statRow(QStringLiteral("Net Sales"), money(m_summary->netSales), AppColors::primary, AppColors::primary, true,
                breakdown));
    int index = 0;
    for (const TenderTotal& tender : m_summary->byTender) {
        const QColor colour = reportTenderColor(tender.method);
        QWidget* row = statRow(tender.method, money(tender.total), colour, colour, false, m_tenders);
        // Rows are named by position, "sales_tender_0", "sales_tender_1" and so on, so a tender's
        // name can change when the reply lists the methods in another order.
        row->setObjectName(QStringLiteral("sales_tender_") + QString::number(index++));
        auto* icon = new QLabel(row);
        icon->setPixmap(IconFont::icon(reportTenderIcon(tender.method), colour, 18).pixmap(18, 18));
        // statRow gives its row a QHBoxLayout, which is what makes this unchecked cast valid; a
        // different layout there would break it. Position 0 puts the icon before the label.
        static_cast<QHBoxLayout*>(row->layout())->insertWidget(0, icon);
        m_tenderRows->addWidget(row);
    }
}

}  // namespace trovel
