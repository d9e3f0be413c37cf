/*
 * Shows a searchable list of invoices under a banner with their count. The search field drives the
 * list, which calls fetchInvoices() for the records and makeRow() for each row's widget. After a
 * result is shown, the count is refreshed from the list's records. Choosing a row leads through
 * its chosen() signal to open(), which pushes the detail screen.
 */
#include "features/pos/invoice_history_screen.h"

#include "core/async/detach.h"
#include "core/services/app_services.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/ui/navigator.h"
#include "core/widgets/counted_banner.h"
#include "core/widgets/screen_title_bar.h"
#include "core/widgets/search_field.h"
#include "core/widgets/styled_label.h"
#include "features/pos/invoice_detail_screen.h"
#include "features/pos/invoice_history_api.h"
#include "features/pos/invoice_history_row.h"

#include <QLabel>
#include <QVBoxLayout>

namespace trovel {

namespace {

const QString invoiceSearchHint = QStringLiteral("Search by invoice no. or customer name");

CountedBannerLook archiveBannerLook()
{
    BoxDecoration box;
    box.gradient = diagonalGradient(AppColors::secondary, QColor::fromRgba(0xFF3730A3));
    box.border.width = 0;
    box.radius = 14;
    return {QStringLiteral("invoice_history_banner"),
            QStringLiteral("invoice_history_count"),
            QStringLiteral("receipt_long"),
            QStringLiteral("Sales & Invoice Archive"),
            QStringLiteral("Billing register, customer receipts & reprints"),
            box,
            AppColors::onSecondary};
}

// Given the number of rows in the list, which is what one request returned, not the number of
// matches on the server.
QString billsText(std::size_t count)
{
    return QString::number(count) + QStringLiteral(" bills");
}

}  // namespace

InvoiceHistoryScreen::InvoiceHistoryScreen(AppServices& services, QWidget* parent)
    : QWidget(parent), m_services(services)
{
    AppTheme::fillBackground(this);

    auto* top = new QVBoxLayout;
    top->setContentsMargins(16, 16, 16, 8);
    top->setSpacing(12);
    // m_count gets its label from this call, so the banner must be built before showCount() is
    // first used.
    top->addWidget(countedBanner(archiveBannerLook(), m_count, this));

    // Must be made before the list, which takes it as the source of its queries.
    m_field = new SearchField(QStringLiteral("invoice_history_search_field"), invoiceSearchHint, this,
                              QStringLiteral("invoice_history_search_clear"));
    auto* fieldColumn = new QVBoxLayout;
    fieldColumn->setSpacing(4);
    fieldColumn->addWidget(styledLabel(invoiceSearchHint, 12, QFont::DemiBold, AppColors::secondaryText, this));
    fieldColumn->addWidget(m_field);
    top->addLayout(fieldColumn);

    SearchResultsLook look;
    look.namePrefix = QStringLiteral("invoice_history");
    look.accent = AppColors::secondary;
    look.track = AppColors::secondaryContainer;
    look.errorTopMargin = 8;
    look.rowMargins = QMargins(16, 8, 16, 16);
    look.emptyIcon = QStringLiteral("receipt_long");
    look.emptyText = QStringLiteral("No invoices found");
    m_list = new SearchedList<InvoiceSummary>(
        this, m_field, look, searchDelayMs, [this](QString query) { return fetchInvoices(std::move(query)); },
        [this](const InvoiceSummary& invoice, QWidget* parent) { return makeRow(invoice, parent); });
    // An empty result without an error still shows "0 bills"; the count is hidden only when there
    // are no rows and an error is set.
    m_list->onShown([this] {
        showCount(m_count, billsText(m_list->records().size()));
        // A failed search shows no rows: no count stands for them.
        m_count->setVisible(!m_list->records().empty() || !m_list->errorText());
    });
    showCount(m_count, billsText(0));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new ScreenTitleBar(QStringLiteral("Invoice History"), this));
    layout->addLayout(top);
    layout->addWidget(m_list, 1);

    // Focus given to the screen goes to the search field, so the user can type at once.
    setFocusProxy(m_field);
    // The first search is started directly, without waiting for a change in the field.
    detach(m_list->search());
}

QCoro::Task<std::vector<InvoiceSummary>> InvoiceHistoryScreen::fetchInvoices(QString query)
{
    // The temporary API object lives until the awaited call has finished, because both are in one
    // expression.
    co_return co_await InvoiceHistoryApi(m_services.apiClient()).list(query);
}

QWidget* InvoiceHistoryScreen::makeRow(const InvoiceSummary& invoice, QWidget* parent)
{
    auto* row = new InvoiceHistoryRow(invoice, parent);
    connect(row, &InvoiceHistoryRow::chosen, this, &InvoiceHistoryScreen::open);
    return row;
}

void InvoiceHistoryScreen::open(const QString& invoiceId)
{
    Navigator* navigator = Navigator::root();
    // A tap that arrives when another screen is already on top is ignored, so a double tap cannot
    // stack a second detail screen.
    if (!navigator || navigator->current() != this)
        return;
    // Nothing comes back from the detail screen, and the list stays as it is.
    detach(navigator->push(new InvoiceDetailScreen(m_services, invoiceId)));
}

}  // namespace trovel
