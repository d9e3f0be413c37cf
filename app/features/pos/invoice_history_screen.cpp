#include "features/pos/invoice_history_screen.h"

#include "core/api/api_error.h"
#include "core/async/detach.h"
#include "core/theme/app_colors.h"
#include "core/ui/navigator.h"
#include "core/widgets/card_frame.h"
#include "core/widgets/empty_state.h"
#include "core/widgets/icon_font.h"
#include "core/widgets/screen_title_bar.h"
#include "core/widgets/styled_label.h"
#include "features/pos/invoice_detail_screen.h"
#include "features/pos/invoice_history_api.h"
#include "features/pos/invoice_history_row.h"
#include "root/app_services.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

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
    : QWidget(parent), m_services(services), m_delay(new QTimer(this))
{
    setAutoFillBackground(true);
    QPalette page = palette();
    page.setColor(QPalette::Window, AppColors::background);
    setPalette(page);

    m_delay->setSingleShot(true);
    m_delay->setInterval(searchDelayMs);
    connect(m_delay, &QTimer::timeout, this, [this] {
        // A route that has left is deleted a little later; it searches no more.
        if (Navigator::stillOpen(this))
            detach(search(m_pendingQuery));
    });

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

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("invoice_history_progress"));
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(2);
    m_progress->setStyleSheet(QStringLiteral("QProgressBar { border: none; background: %1; }"
                                             "QProgressBar::chunk { background: %2; }")
                                  .arg(AppColors::secondaryContainer.name(), AppColors::secondary.name()));

    BoxDecoration rose;
    rose.color = AppColors::errorContainer;
    rose.border.width = 0;
    rose.radius = 10;
    auto* errorBox = new CardFrame(this, rose);
    errorBox->setObjectName(QStringLiteral("invoice_history_error"));
    m_error = styledLabel(QString(), 13, QFont::Normal, AppColors::onErrorContainer, errorBox);
    m_error->setObjectName(QStringLiteral("invoice_history_error_text"));
    auto* errorLayout = new QVBoxLayout(errorBox);
    errorLayout->setContentsMargins(14, 10, 14, 10);
    errorLayout->addWidget(m_error);
    m_errorBox = errorBox;
    auto* errorPlace = new QVBoxLayout;
    errorPlace->setContentsMargins(16, 8, 16, 0);
    errorPlace->addWidget(errorBox);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("invoice_history_results_list"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_rowsHolder = new QWidget(scroll);
    m_rows = new QVBoxLayout(m_rowsHolder);
    m_rows->setContentsMargins(16, 8, 16, 16);
    m_rows->setSpacing(10);
    m_rows->addStretch(1);
    scroll->setWidget(m_rowsHolder);
    scroll->viewport()->setAutoFillBackground(false);
    m_rowsHolder->setAutoFillBackground(false);

    auto* empty = new EmptyState(QStringLiteral("receipt_long"), QStringLiteral("No invoices found"), this);
    empty->setObjectName(QStringLiteral("invoice_history_empty"));

    m_results = new QStackedWidget(this);
    m_results->addWidget(scroll);
    m_results->addWidget(empty);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new ScreenTitleBar(QStringLiteral("Invoice History"), this));
    layout->addLayout(top);
    layout->addWidget(m_progress);
    layout->addLayout(errorPlace);
    layout->addWidget(m_results, 1);

    applyState();
    setFocusProxy(m_field);
    detach(search(QString()));
}

void InvoiceHistoryScreen::onQueryEdited(const QString& text)
{
    m_pendingQuery = text;
    m_clear->setVisible(!text.isEmpty());
    m_delay->start();
}

QCoro::Task<> InvoiceHistoryScreen::search(QString query)
{
    QPointer<InvoiceHistoryScreen> self(this);
    const quint64 serial = ++m_searchSerial;
    m_loading = true;
    m_errorText.reset();
    applyState();

    std::optional<std::vector<InvoiceSummary>> found;
    std::optional<QString> failedWith;
    std::exception_ptr failure;
    try {
        found = co_await InvoiceHistoryApi(m_services.apiClient()).list(query);
    } catch (const ApiError& error) {
        failedWith = error.message();
    } catch (...) {
        failure = std::current_exception();
    }
    // A reply after the screen closed, or to a search that a later one replaced, is dropped.
    if (!Navigator::stillOpen(self) || serial != m_searchSerial) {
        if (failure)
            std::rethrow_exception(failure);
        co_return;
    }
    m_loading = false;
    if (found) {
        m_invoices = std::move(*found);
        rebuildRows();
    }
    m_errorText = failedWith;
    applyState();
    if (failure)
        std::rethrow_exception(failure);
}

void InvoiceHistoryScreen::applyState()
{
    m_count->setText(billsText(m_invoices.size()));
    m_progress->setVisible(m_loading);
    m_errorBox->setVisible(m_errorText.has_value());
    m_error->setText(m_errorText.value_or(QString()));
    m_clear->setVisible(!m_field->text().isEmpty());
    const bool showList = !m_invoices.empty() || m_loading;
    m_results->setCurrentIndex(showList ? 0 : 1);
}

void InvoiceHistoryScreen::rebuildRows()
{
    while (m_rows->count() > 1) {
        QLayoutItem* item = m_rows->takeAt(0);
        delete item->widget();
        delete item;
    }
    int at = 0;
    for (const InvoiceSummary& invoice : m_invoices) {
        auto* row = new InvoiceHistoryRow(invoice, m_rowsHolder);
        connect(row, &InvoiceHistoryRow::chosen, this, &InvoiceHistoryScreen::open);
        m_rows->insertWidget(at++, row);
    }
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
