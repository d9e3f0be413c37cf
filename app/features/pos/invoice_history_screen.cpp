#include "features/pos/invoice_history_screen.h"

#include "core/async/detach.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/ui/navigator.h"
#include "core/ui/route_timer.h"
#include "core/widgets/card_frame.h"
#include "core/widgets/icon_font.h"
#include "core/widgets/screen_title_bar.h"
#include "core/widgets/search_result_rows.h"
#include "core/widgets/search_results_panel.h"
#include "core/widgets/styled_label.h"
#include "features/pos/invoice_detail_screen.h"
#include "features/pos/invoice_history_api.h"
#include "features/pos/invoice_history_row.h"
#include "root/app_services.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace trovel {

namespace {

const QColor indigoDeep = QColor::fromRgba(0xFF3730A3);

QString billsText(std::size_t count)
{
    return QString::number(count) + QStringLiteral(" bills");
}

QWidget* archiveBanner(QLabel*& count, QWidget* parent)
{
    BoxDecoration look;
    look.gradient = diagonalGradient(AppColors::secondary, indigoDeep);
    look.border.width = 0;
    look.radius = 14;
    auto* band = new CardFrame(parent, look);
    band->setObjectName(QStringLiteral("invoice_history_banner"));

    auto* icon = new QLabel(band);
    icon->setPixmap(IconFont::icon(QStringLiteral("receipt_long"), AppColors::onSecondary, 36).pixmap(36, 36));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(
        styledLabel(QStringLiteral("Sales & Invoice Archive"), 18, QFont::Bold, AppColors::onSecondary, band));
    texts->addWidget(styledLabel(QStringLiteral("Billing register, customer receipts & reprints"), 13,
                                 QFont::Normal, AppColors::onSecondary, band));

    count = styledLabel(billsText(0), 13, QFont::Bold, AppColors::onSecondary, band);
    count->setObjectName(QStringLiteral("invoice_history_count"));
    count->setWordWrap(false);
    count->setStyleSheet(QStringLiteral("background: rgba(255, 255, 255, 51); border-radius: 12px; padding: 4px 12px;"));

    auto* layout = new QHBoxLayout(band);
    layout->setContentsMargins(20, 18, 20, 18);
    layout->setSpacing(16);
    layout->addWidget(icon);
    layout->addLayout(texts, 1);
    layout->addWidget(count, 0, Qt::AlignVCenter);
    return band;
}

}  // namespace

InvoiceHistoryScreen::InvoiceHistoryScreen(AppServices& services, QWidget* parent)
    : QWidget(parent), m_services(services), m_search(this, [this] { applyState(); }), m_delay(new QTimer(this))
{
    AppTheme::fillBackground(this);

    runWhileOpen(m_delay, this, searchDelayMs, [this] { detach(search(m_field->text())); });

    auto* top = new QVBoxLayout;
    top->setContentsMargins(16, 16, 16, 8);
    top->setSpacing(12);
    top->addWidget(archiveBanner(m_count, this));

    auto* label = styledLabel(QStringLiteral("Search by invoice no. or customer name"), 12, QFont::DemiBold,
                              AppColors::secondaryText, this);
    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("invoice_history_search_field"));
    m_field->setPlaceholderText(QStringLiteral("Search by invoice no. or customer name"));
    m_field->setAccessibleName(QStringLiteral("Search by invoice no. or customer name"));
    m_field->addAction(IconFont::icon(QStringLiteral("search"), AppColors::secondary, 20), QLineEdit::LeadingPosition);
    m_clear = m_field->addAction(IconFont::icon(QStringLiteral("clear"), AppColors::secondaryText, 20),
                                 QLineEdit::TrailingPosition);
    m_clear->setObjectName(QStringLiteral("invoice_history_search_clear"));
    m_clear->setToolTip(QStringLiteral("Clear"));
    m_clear->setVisible(false);
    connect(m_clear, &QAction::triggered, m_field, &QLineEdit::clear);
    connect(m_field, &QLineEdit::textChanged, this, &InvoiceHistoryScreen::onQueryEdited);
    auto* fieldColumn = new QVBoxLayout;
    fieldColumn->setSpacing(4);
    fieldColumn->addWidget(label);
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
    m_results = new SearchResultsPanel(look, this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new ScreenTitleBar(QStringLiteral("Invoice History"), this));
    layout->addLayout(top);
    layout->addWidget(m_results, 1);

    applyState();
    setFocusProxy(m_field);
    detach(search(QString()));
}

void InvoiceHistoryScreen::onQueryEdited(const QString& text)
{
    m_clear->setVisible(!text.isEmpty());
    m_delay->start();
}

QCoro::Task<> InvoiceHistoryScreen::search(QString query)
{
    const quint64 request = m_search.begin();
    co_await m_search.settle(request, InvoiceHistoryApi(m_services.apiClient()).list(query),
                             [this](std::vector<InvoiceSummary> found) {
                                 m_invoices = std::move(found);
                                 rebuildRows();
                             });
}

void InvoiceHistoryScreen::applyState()
{
    m_count->setText(billsText(m_invoices.size()));
    m_clear->setVisible(!m_field->text().isEmpty());
    m_results->showState(m_search.isLoading(), m_search.errorText(), !m_invoices.empty());
}

void InvoiceHistoryScreen::rebuildRows()
{
    showRowsFor(m_results, m_invoices, [this](const InvoiceSummary& invoice, QWidget* parent) {
        auto* row = new InvoiceHistoryRow(invoice, parent);
        connect(row, &InvoiceHistoryRow::chosen, this, &InvoiceHistoryScreen::open);
        return row;
    });
}

void InvoiceHistoryScreen::open(const QString& invoiceId)
{
    Navigator* navigator = Navigator::root();
    if (!navigator || navigator->current() != this)
        return;
    // Nothing comes back from the detail screen, and the list stays as it is.
    detach(navigator->push(new InvoiceDetailScreen(m_services, invoiceId)));
}

}  // namespace trovel
