/*
 * Builds the customer directory and starts its first search from the constructor, so opening the
 * screen is enough to fill it. The text of the search field passes through the searched list to
 * fetchCustomers, and each customer returned becomes a row that opens its ledger. The count chip
 * is rewritten after every showing of the list. Adding a customer runs ask, post and reload in
 * that order around one pending entry, which comes from the session and not from the screen.
 */
#include "features/customers/customer_list_screen.h"

#include "core/async/detach.h"
#include "core/services/app_services.h"
#include "core/session/auth_session.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/ui/disable_while_in_flight.h"
#include "core/ui/navigator.h"
#include "core/ui/write_step.h"
#include "core/widgets/card_frame.h"
#include "core/widgets/floating_action_button.h"
#include "core/widgets/icon_font.h"
#include "core/widgets/screen_title_bar.h"
#include "core/widgets/search_field.h"
#include "core/widgets/styled_label.h"
#include "features/customers/customer_directory_row.h"
#include "features/customers/customer_form_dialog.h"
#include "features/customers/customer_ledger_screen.h"
#include "shared/customers/customer_api.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace trovel {

namespace {

QWidget* headerCard(QWidget* parent)
{
    CardOptions look;
    look.gradient = diagonalGradient(AppColors::secondary, QColor::fromRgba(0xFF2563EB));
    // A transparent border of width zero, so that the gradient runs to the edge with no outline.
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

// Only a count of one drops the plural: 0 gives "0 customers", 1 gives "1 customer".
QString countText(std::size_t count)
{
    return QString::number(count) + QStringLiteral(" customer") + (count == 1 ? QString() : QStringLiteral("s"));
}

}  // namespace

// The order of the steps matters: the list is built on the search field, and its callbacks use the
// count chip, so both come before it. The first search comes last, once everything it may touch
// exists.
CustomerListScreen::CustomerListScreen(AppServices& services, QWidget* parent)
    : QWidget(parent)
    , m_services(services)
    , m_create(services.authSession().pendingWrites().entry<CustomerFormResult>(QStringLiteral("customer create")))
{
    AppTheme::fillBackground(this);

    auto* bar = new ScreenTitleBar(QStringLiteral("Customer Directory"), this);
    QToolButton* refresh = bar->addAction(QStringLiteral("refresh"), QStringLiteral("Refresh"),
                                          QStringLiteral("customer_directory_refresh_button"));
    // The list does not exist yet at this point. The lambda holds the screen and reads m_list only
    // when the button is clicked, after the constructor has set it; the F5 shortcut below relies
    // on the same.
    connect(refresh, &QToolButton::clicked, this, [this] { detach(m_list->reload()); });
    auto* f5 = new QShortcut(QKeySequence::Refresh, this);
    connect(f5, &QShortcut::activated, this, [this] { detach(m_list->reload()); });

    m_field = new SearchField(QStringLiteral("customer_search_field"),
                              QStringLiteral("Search customer by name, code, or phone"), this);

    // Starts at zero so that the chip has a text before the first results arrive.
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
    // The list asks the screen for its data and its rows through these two callbacks. Both hold
    // the screen itself, which is also the list's parent.
    m_list = new SearchedList<CustomerSummary>(
        this, m_field, look, searchDelayMs, [this](QString query) { return fetchCustomers(std::move(query)); },
        [this](const CustomerSummary& customer, QWidget* parent) { return makeRow(customer, parent); });
    // Runs on each showing, failed ones included. A search that finds nothing still reads "0
    // customers"; the chip hides only when there are no records and an error text is set.
    m_list->onShown([this] {
        m_count->setText(countText(m_list->records().size()));
        // A failed search shows no rows: no count stands for them.
        m_count->setVisible(!m_list->records().empty() || !m_list->errorText());
    });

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
    layout->addWidget(m_list, 1);

    // Left out of the layout, so it floats over the list instead of taking a row of its own. Being
    // created after its siblings, it is also stacked above them.
    m_add = new FloatingActionButton(QStringLiteral("person_add"), QStringLiteral("Add Customer"), this);
    m_add->setObjectName(QStringLiteral("add_customer_fab"));
    connect(m_add, &QPushButton::clicked, this, [this] { detach(addCustomer()); });
    // Tied to the pending entry, the same one addCustomer writes through, so the button follows
    // that write and not the click.
    disableWhileInFlight(m_add, m_create);
    // Called once by hand because the signal connected next tells only of later changes to the
    // session.
    showPermittedActions();
    connect(&m_services.authSession(), &AuthSession::changed, this, &CustomerListScreen::showPermittedActions);

    // Focus given to the screen goes to the search field, so typing can start at once.
    setFocusProxy(m_field);
    detach(search());
}

// Rereads the permission every time, so the button appears or disappears when the session changes
// while the screen is open.
void CustomerListScreen::showPermittedActions()
{
    m_add->setVisible(m_services.authSession().hasPermission(QStringLiteral("credit.configure")));
}

QCoro::Task<> CustomerListScreen::search()
{
    co_await m_list->search();
}

// The query is taken by value because a coroutine keeps its parameters across a suspension, while
// a reference could outlive its string. The temporary CustomerApi lives until the end of the whole
// awaited expression.
QCoro::Task<std::vector<CustomerSummary>> CustomerListScreen::fetchCustomers(QString query)
{
    co_return co_await CustomerApi(m_services.apiClient()).search(query);
}

QCoro::Task<> CustomerListScreen::addCustomer()
{
    // A kept answer from an earlier failed attempt goes back into the form, so the user need not
    // type it again.
    const auto ask = [this](std::optional<CustomerFormResult> kept) { return askCustomerForm(this, std::nullopt, kept); };
    const auto post = [this](CustomerFormResult customer, QString key) {
        return postCustomer(std::move(customer), std::move(key));
    };
    // Built from the answer, since the message names the customer just added. The reload fetches
    // the list again so that the new customer can appear in it.
    const auto options = [this](const CustomerFormResult& customer) {
        return WriteOptions<QString>{.done = customer.name + QStringLiteral(" added to customer directory"),
                                     .reload = [this] { return m_list->reload(); }};
    };
    // The three lambdas are locals of this coroutine, so they stay alive until the awaited write
    // has ended.
    co_await askThenWrite(this, m_create, ask, post, options);
}

// The key is passed on exactly as received. Making a new one here would break the link between a
// retry and the first attempt.
QCoro::Task<QString> CustomerListScreen::postCustomer(CustomerFormResult customer, QString key)
{
    co_return co_await CustomerApi(m_services.apiClient()).postCustomer(customer.fields(), customer.creditLimit, key);
}

// The list supplies the parent, which owns the row. The signal brings the customer's id, so
// openLedger needs nothing else from the row.
QWidget* CustomerListScreen::makeRow(const CustomerSummary& customer, QWidget* parent)
{
    auto* row = new CustomerDirectoryRow(customer, parent);
    connect(row, &CustomerDirectoryRow::opened, this, &CustomerListScreen::openLedger);
    return row;
}

// The new screen takes its own copy of the id, so it does not depend on the row that was tapped.
void CustomerListScreen::openLedger(const QString& customerId)
{
    // Returning from the ledger leaves the list as it was.
    detach(Navigator::pushOnRoot(new CustomerLedgerScreen(m_services, customerId)));
}

}  // namespace trovel
