#include "features/customers/customer_list_screen.h"

#include "core/api/api_error.h"
#include "core/async/detach.h"
#include "core/session/auth_session.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/ui/ask_pending.h"
#include "core/ui/disable_while_in_flight.h"
#include "core/ui/message_bar_host.h"
#include "core/ui/navigator.h"
#include "core/ui/route_timer.h"
#include "core/widgets/card_frame.h"
#include "core/widgets/floating_action_button.h"
#include "core/widgets/icon_font.h"
#include "core/widgets/screen_title_bar.h"
#include "core/widgets/search_field.h"
#include "core/widgets/search_result_rows.h"
#include "core/widgets/search_results_panel.h"
#include "core/widgets/styled_label.h"
#include "features/customers/customer_api.h"
#include "features/customers/customer_directory_row.h"
#include "features/customers/customer_form_dialog.h"
#include "features/customers/customer_ledger_screen.h"
#include "root/app_services.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace trovel {

namespace {

QWidget* headerCard(QWidget* parent)
{
    CardOptions look;
    look.gradient = diagonalGradient(AppColors::secondary, QColor::fromRgba(0xFF2563EB));
    look.border = BorderSide{Qt::transparent, 0};
    auto* card = new CardFrame(parent, AppDecorations::card(look));
    card->setObjectName(QStringLiteral("customer_directory_header"));
    auto* icon = new QLabel(card);
    icon->setPixmap(IconFont::icon(QStringLiteral("account_balance_wallet"), Qt::white, 36).pixmap(36, 36));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(styledLabel(QStringLiteral("Customer Ledgers & Credit"), 18, QFont::Bold, Qt::white, card));
    texts->addWidget(styledLabel(QStringLiteral("Manage credit accounts, ledger history & payment receipts"), 13,
                                 QFont::Normal, Qt::white, card));
    auto* layout = new QHBoxLayout(card);
    layout->setContentsMargins(20, 18, 20, 18);
    layout->setSpacing(16);
    layout->addWidget(icon);
    layout->addLayout(texts, 1);
    return card;
}

QString countText(std::size_t count)
{
    return QString::number(count) + QStringLiteral(" customer") + (count == 1 ? QString() : QStringLiteral("s"));
}

}  // namespace

CustomerListScreen::CustomerListScreen(AppServices& services, QWidget* parent)
    : QWidget(parent)
    , m_services(services)
    , m_search(this, [this] { applyState(); })
    , m_create(services.authSession().pendingWrites().entry<CustomerFormResult>(QStringLiteral("customer create")))
    , m_delay(new QTimer(this))
{
    AppTheme::fillBackground(this);

    runWhileOpen(m_delay, this, searchDelayMs, [this] { detach(search(m_field->text())); });

    auto* bar = new ScreenTitleBar(QStringLiteral("Customer Directory"), this);
    QToolButton* refresh = bar->addAction(QStringLiteral("refresh"), QStringLiteral("Refresh"),
                                          QStringLiteral("customer_directory_refresh_button"));
    connect(refresh, &QToolButton::clicked, this, [this] { detach(search(m_field->text())); });
    auto* f5 = new QShortcut(QKeySequence::Refresh, this);
    connect(f5, &QShortcut::activated, this, [this] { detach(search(m_field->text())); });

    m_field = new SearchField(QStringLiteral("customer_search_field"),
                              QStringLiteral("Search customer by name, code, or phone"), this);
    // Clearing empties the field, whose change then searches the whole list.
    connect(m_field, &QLineEdit::textChanged, this, [this] { m_delay->start(); });

    m_count = styledLabel(countText(0), 12, QFont::DemiBold, AppColors::onSecondaryContainer, this);
    m_count->setObjectName(QStringLiteral("customer_count_chip"));
    m_count->setWordWrap(false);
    m_count->setStyleSheet(QStringLiteral("background: %1; border-radius: 10px; padding: 3px 10px;")
                               .arg(AppColors::secondaryContainer.name()));

    SearchResultsLook look;
    look.namePrefix = QStringLiteral("customer");
    look.accent = AppColors::secondary;
    look.track = AppColors::secondaryContainer;
    look.errorTopMargin = 8;
    look.errorIcon = QStringLiteral("error_outline");
    look.errorIconColor = AppColors::error;
    look.rowMargins = QMargins(16, 8, 16, 88);  // room under the last row for the floating button
    look.emptyIcon = QStringLiteral("person_search");
    look.emptyText = QStringLiteral("No customers found");
    m_results = new SearchResultsPanel(look, this);

    auto* top = new QWidget(this);
    auto* topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(16, 12, 16, 8);
    topLayout->setSpacing(12);
    topLayout->addWidget(headerCard(top));
    topLayout->addWidget(m_field);
    auto* countRow = new QHBoxLayout;
    countRow->addWidget(m_count);
    countRow->addStretch(1);
    topLayout->addLayout(countRow);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(top);
    layout->addWidget(m_results, 1);

    m_add = new FloatingActionButton(QStringLiteral("person_add"), QStringLiteral("Add Customer"), this);
    m_add->setObjectName(QStringLiteral("add_customer_fab"));
    connect(m_add, &QPushButton::clicked, this, [this] { detach(addCustomer()); });
    disableWhileInFlight(m_add, m_create);
    showPermittedActions();
    connect(&m_services.authSession(), &AuthSession::changed, this, &CustomerListScreen::showPermittedActions);

    applyState();
    setFocusProxy(m_field);
    detach(search(QString()));
}

void CustomerListScreen::showPermittedActions()
{
    m_add->setVisible(m_services.authSession().hasPermission(QStringLiteral("credit.configure")));
}

QCoro::Task<> CustomerListScreen::search(QString query)
{
    const quint64 request = m_search.begin();
    co_await m_search.settle(request, CustomerApi(m_services.apiClient()).search(query),
                             [this](std::vector<CustomerSummary> found) {
                                 m_customers = std::move(found);
                                 rebuildRows();
                             });
}

QCoro::Task<> CustomerListScreen::addCustomer()
{
    QPointer<CustomerListScreen> self(this);
    const std::optional<CustomerFormResult> result =
        co_await askPending(this, m_create, [this](std::optional<CustomerFormResult> kept) {
            return askCustomerForm(this, std::nullopt, kept);
        });
    if (!result)
        co_return;
    // An unchanged draft after a failure repeats its key, so the server adds the customer once.
    std::optional<PendingSend> sending = m_create.send(*result);
    if (!sending)
        co_return;
    try {
        co_await CustomerApi(m_services.apiClient()).postCustomer(result->fields(), result->creditLimit, sending->key());
    } catch (const ApiError& error) {
        if (Navigator::stillOpen(self))
            showMessageBar({error.message()});
        co_return;
    }
    sending->succeeded();
    if (!Navigator::stillOpen(self))
        co_return;
    showMessageBar({result->name + QStringLiteral(" added to customer directory")});
    co_await search(m_field->text());
}

void CustomerListScreen::applyState()
{
    m_count->setText(countText(m_customers.size()));
    m_results->showState(m_search.isLoading(), m_search.errorText(), !m_customers.empty());
}

void CustomerListScreen::rebuildRows()
{
    showRowsFor(m_results, m_customers, [this](const CustomerSummary& customer, QWidget* parent) {
        auto* row = new CustomerDirectoryRow(customer, parent);
        connect(row, &CustomerDirectoryRow::opened, this, &CustomerListScreen::openLedger);
        return row;
    });
}

void CustomerListScreen::openLedger(const QString& customerId)
{
    // Returning from the ledger leaves the list as it was.
    detach(Navigator::pushOnRoot(new CustomerLedgerScreen(m_services, customerId)));
}

}  // namespace trovel
