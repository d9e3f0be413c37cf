/*
 * Shows one customer's account: a title bar with actions, a summary card and three tabs of ledger
 * entries. load() fetches the customer and the entries together, stores both and calls
 * showAccount(), while showHeader() sets the title and buttons from the same state and the
 * session's permissions. Each change goes through a dialog, then a write, then a reload, and
 * forgetAccount() is there to drop figures that a failed reload left out of date. m_customer is
 * the state the rest hangs on: while it is empty, the actions that need an account are hidden and
 * their coroutines return at once.
 */
#include "features/customers/customer_ledger_screen.h"

#include "core/api/api_error.h"
#include "core/async/detach.h"
#include "core/errors/error_hooks.h"
#include "core/format/number_format.h"
#include "core/layout/responsive_container.h"
#include "core/services/app_services.h"
#include "core/session/auth_session.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/ui/switch_active.h"
#include "core/ui/busy_flag_scope.h"
#include "core/ui/disable_while_in_flight.h"
#include "core/ui/navigator.h"
#include "core/ui/routes.h"
#include "core/ui/write_step.h"
#include "core/widgets/floating_action_button.h"
#include "core/widgets/icon_font.h"
#include "core/widgets/screen_title_bar.h"
#include "features/customers/customer_form_dialog.h"
#include "features/customers/edit_credit_limit_dialog.h"
#include "features/customers/ledger_entry_list.h"
#include "features/customers/ledger_rules.h"
#include "features/customers/ledger_summary_card.h"
#include "features/customers/ledger_tiles.h"
#include "shared/customers/customer_api.h"

#include <QPointer>
#include <QShortcut>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace trovel {

namespace {

const QString creditConfigure = QStringLiteral("credit.configure");

// A change needs the reload done, not whether it read the ledger.
QCoro::Task<> awaitLoad(QCoro::Task<bool> load)
{
    co_await std::move(load);
}

// The returned function holds a bare pointer, so it must not be called after the screen is gone.
Reload reloadOf(CustomerLedgerScreen* screen)
{
    return [screen] { return awaitLoad(screen->load()); };
}

QString tabLabel(const char* name, std::size_t count)
{
    return QString::fromLatin1(name) + QStringLiteral(" (") + QString::number(count) + u')';
}

// Both halves of one load, handed over together so that the screen never pairs a new balance with
// old entries.
struct CustomerAccount {
    CustomerDetail customer;
    std::vector<LedgerEntry> entries;
};

// The requests run one after the other, and if either throws, no account is returned and the
// screen keeps what it had. The API object and the id are taken by value so that they last across
// both awaits.
QCoro::Task<CustomerAccount> fetchAccount(CustomerApi customers, QString customerId)
{
    CustomerAccount account;
    account.customer = co_await customers.getDetail(customerId);
    account.entries = co_await customers.getLedger(customerId);
    co_return account;
}

}  // namespace

// customerId is moved into m_customerId, so the later initialisers use the member. The receipt and
// edit entries come from the session under the customer's id, not from this widget, so another
// screen for the same customer asks for the same entries.
CustomerLedgerScreen::CustomerLedgerScreen(AppServices& services, QString customerId, QWidget* parent)
    : QWidget(parent),
      m_services(services),
      m_customerId(std::move(customerId)),
      m_receipt(services.authSession().pendingWrites().entry<MoneyEntry>(QStringLiteral("customer receipt"), m_customerId)),
      m_editDraft(services.authSession().pendingWrites().entry<CustomerFormResult>(QStringLiteral("customer edit"),
                                                                                   m_customerId)),
      m_bar(new ScreenTitleBar(QStringLiteral("Customer Ledger"), this)),
      m_content(new QWidget(this)),
      m_contentLayout(new QVBoxLayout(m_content))
{
    AppTheme::fillBackground(this);

    m_edit = m_bar->addAction(QStringLiteral("edit"), QStringLiteral("Edit Customer"),
                              QStringLiteral("edit_customer_button"));
    connect(m_edit, &QToolButton::clicked, this, [this] { detach(editCustomer()); });
    m_editLimit = m_bar->addAction(QStringLiteral("edit_note"), QStringLiteral("Edit Credit Limit"),
                                   QStringLiteral("edit_credit_limit_button"));
    connect(m_editLimit, &QToolButton::clicked, this, [this] { detach(editCreditLimit()); });
    m_toggle = m_bar->addAction(QStringLiteral("block"), QStringLiteral("Deactivate Customer"),
                                QStringLiteral("toggle_customer_active_button"));
    connect(m_toggle, &QToolButton::clicked, this, [this] { detach(toggleActive()); });
    QToolButton* refresh = m_bar->addAction(QStringLiteral("refresh"), QStringLiteral("Refresh"),
                                            QStringLiteral("customer_ledger_refresh_button"));
    connect(refresh, &QToolButton::clicked, this, [this] { detach(load()); });
    auto* f5 = new QShortcut(QKeySequence::Refresh, this);
    connect(f5, &QShortcut::activated, this, [this] { detach(load()); });

    m_contentLayout->setContentsMargins(0, 0, 0, 0);
    m_contentLayout->setSpacing(8);
    m_tabs = new QTabWidget(m_content);
    m_tabs->setObjectName(QStringLiteral("customer_ledger_tabs"));
    m_invoices = entryList(LedgerTile::Kind::Invoice, QStringLiteral("customer_ledger_invoices_list"),
                           QStringLiteral("receipt_long"), QStringLiteral("No invoices for this customer yet"));
    m_payments = entryList(LedgerTile::Kind::Payment, QStringLiteral("customer_ledger_payments_list"),
                           QStringLiteral("payments"), QStringLiteral("No payments received from this customer yet"));
    m_transactions = entryList(LedgerTile::Kind::Transaction, QStringLiteral("customer_ledger_transactions_list"),
                               QStringLiteral("list_alt"), QStringLiteral("No ledger entries yet"));
    // The tabs start at zero and get their counts from showAccount(), which addresses them by
    // position, so this order and the indexes there must change together.
    m_tabs->addTab(m_invoices, tabLabel("Invoices", 0));
    m_tabs->addTab(m_payments, tabLabel("Payments", 0));
    m_tabs->addTab(m_transactions, tabLabel("Transactions", 0));
    m_contentLayout->addWidget(new ResponsiveContainer(m_tabs, m_content), 1);
    // The account page says itself when the ledger holds no entries.
    LoadViewParts parts;
    parts.failureKey = QStringLiteral("customer_ledger_error");
    parts.content = m_content;
    parts.failureMargins = QMargins(16, 16, 16, 16);
    m_view = new LoadView(this, parts, this);
    // Content counts as present once a customer is held, even if the ledger has no entries.
    // forgetAccount() relies on this when it clears the customer and refreshes the view.
    m_view->setHasContent([this] { return m_customer.has_value(); });
    m_view->onRetry(reloadOf(this));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_bar);
    layout->addWidget(m_view, 1);

    m_record = new FloatingActionButton(QStringLiteral("receipt"), QStringLiteral("Record Receipt"), this);
    m_record->setObjectName(QStringLiteral("record_receipt_fab"));
    // Receipts need no permission; the button is disabled while one is recorded.
    connect(m_record, &QPushButton::clicked, this, [this] { detach(recordReceipt()); });
    // Each button is tied to the pending entry of its own write, so a receipt on its way doesn't
    // block an edit.
    disableWhileInFlight(m_record, m_receipt);
    disableWhileInFlight(m_edit, m_editDraft);
    // A change of session can grant or withdraw the permission, so the buttons are worked out
    // again without a reload.
    connect(&m_services.authSession(), &AuthSession::changed, this, &CustomerLedgerScreen::showHeader);
    m_view->onShown([this] { showHeader(); });

    // Runs before the first load so that the account buttons start out hidden, as no customer is
    // held yet.
    showHeader();
    detach(load());
}

// Used by the first load, the refresh button, F5, the retry and the reloads after a write. An
// exception that escapes the view is reported here and turned into false, so detached callers
// don't have to handle it.
QCoro::Task<bool> CustomerLedgerScreen::load()
{
    try {
        co_return co_await m_view->load(fetchAccount(CustomerApi(m_services.apiClient()), m_customerId),
                                        [this](CustomerAccount account) {
                                            // Both members are replaced before showAccount() reads
                                            // them, so the card and the tabs describe the same
                                            // fetch.
                                            m_customer = std::move(account.customer);
                                            m_entries = std::move(account.entries);
                                            showAccount();
                                        });
    } catch (...) {
        reportUncaughtError(std::current_exception());
    }
    co_return false;
}

// Can be called at any time, with or without a customer. Editing, the credit limit and the active
// switch need both a loaded customer and the permission; recording a receipt needs only the
// customer.
void CustomerLedgerScreen::showHeader()
{
    m_bar->setTitle(m_customer ? m_customer->name : QStringLiteral("Customer Ledger"));
    const bool manages = m_customer && m_services.authSession().hasPermission(creditConfigure);
    m_edit->setVisible(manages);
    m_editLimit->setVisible(manages);
    m_toggle->setVisible(manages);
    if (m_customer) {
        // The button shows what a click will do, not the current state: an active customer gets
        // the block icon and the text to deactivate.
        const bool active = m_customer->active;
        m_toggle->setIcon(IconFont::icon(active ? QStringLiteral("block") : QStringLiteral("check_circle"),
                                         active ? AppColors::error : AppColors::success, 24));
        m_toggle->setToolTip(active ? QStringLiteral("Deactivate Customer") : QStringLiteral("Reactivate Customer"));
        m_toggle->setAccessibleName(m_toggle->toolTip());
    }
    m_record->setVisible(m_customer.has_value());
}

// Rebuilds the summary card but keeps the three lists and passes them new entries. Without a
// customer the card is left alone, so forgetAccount() has to remove it itself.
void CustomerLedgerScreen::showAccount()
{
    if (m_customer) {
        auto* card = new ResponsiveContainer(new LedgerSummaryCard(*m_customer), m_content);
        if (m_summary) {
            m_contentLayout->replaceWidget(m_summary, card);
            delete m_summary;
        } else {
            // Index 0 puts the card above the tabs, which the constructor has already added.
            m_contentLayout->insertWidget(0, card);
        }
        m_summary = card;
    }
    // The tabs, their lists and their scroll positions stay; only the tiles that changed are made anew.
    const std::vector<LedgerEntry> invoices = invoiceEntries(m_entries);
    const std::vector<LedgerEntry> payments = paymentEntries(m_entries);
    m_tabs->setTabText(0, tabLabel("Invoices", invoices.size()));
    m_tabs->setTabText(1, tabLabel("Payments", payments.size()));
    // This tab takes the entries unfiltered: with 12 entries in the ledger it reads "Transactions
    // (12)", whatever the other two tabs show.
    m_tabs->setTabText(2, tabLabel("Transactions", m_entries.size()));
    m_invoices->showEntries(invoices);
    m_payments->showEntries(payments);
    m_transactions->showEntries(m_entries);
}

// Clears the account after a write whose reload failed, so that no balance from before the change
// stays on view. The members go first, because showAccount(), showHeader() and the view's content
// test all read them; the refresh comes last, when nothing is held any more.
void CustomerLedgerScreen::forgetAccount()
{
    m_customer.reset();
    m_entries.clear();
    if (m_summary) {
        // Hidden at once because deleteLater() waits for the event loop, and the old figures would
        // stay visible until then. The pointer is cleared so that the next load inserts a new card
        // instead of replacing this one.
        m_summary->hide();
        m_summary->deleteLater();
        m_summary = nullptr;
    }
    showAccount();
    showHeader();
    m_view->refresh();
}

// Shared by the edit, credit limit and active switch flows. recordReceipt() has its own version,
// as it must also know whether the reload succeeded.
std::function<QCoro::Task<>()> CustomerLedgerScreen::reloadAfterChange()
{
    return reloadAfterWrite(m_view, reloadOf(this), [this] { forgetAccount(); });
}

// The list is made without a parent and gets one when the constructor adds it to the tab widget.
// All three lists are wired alike, so an invoice or a receipt can be opened from any tab that
// offers it.
LedgerEntryList* CustomerLedgerScreen::entryList(LedgerTile::Kind kind, const QString& key, const QString& emptyIcon,
                                                 const QString& emptyText)
{
    auto* list = new LedgerEntryList(kind, key, emptyIcon, emptyText);
    connect(list, &LedgerEntryList::invoiceOpened, this, [this](const QString& invoiceId) {
        // Returning from the invoice leaves the ledger as it was.
        detach(Navigator::pushOnRoot(m_services.routes().invoiceDetail(invoiceId)));
    });
    connect(list, &LedgerEntryList::receiptRequested, this,
            [this](const LedgerEntry& entry) { detach(viewReceipt(entry)); });
    return list;
}

// The dialog gets a copy of the customer, so a reload in the meantime can't change the record
// under it. The key that comes with the write is not used here, unlike in recordReceipt().
QCoro::Task<> CustomerLedgerScreen::editCustomer()
{
    if (!m_customer)
        co_return;
    // A refused edit is kept: the next opening shows what was typed, not the stored record.
    const auto ask = [this, shown = *m_customer](std::optional<CustomerFormResult> kept) {
        return askCustomerForm(this, shown, std::move(kept));
    };
    const auto post = [this](const CustomerFormResult& result, QString) {
        return CustomerApi(m_services.apiClient()).putCustomer(m_customerId, result.fields());
    };
    co_await askThenWrite(this, m_editDraft, ask, post,
                          WriteOptions<void>{.done = QStringLiteral("Customer updated"), .reload = reloadAfterChange()});
}

// The current limit is read before the dialog opens. No result means that nothing is sent, and the
// check for an open screen comes before members are used again. No pending entry is involved, so a
// refused limit is not kept as a draft.
QCoro::Task<> CustomerLedgerScreen::editCreditLimit()
{
    QPointer<CustomerLedgerScreen> self(this);
    if (!m_customer)
        co_return;
    const std::optional<Decimal> limit = co_await askCreditLimit(this, m_customer->creditLimit);
    if (!limit || !Navigator::stillOpen(self))
        co_return;
    co_await runWrite(this, CustomerApi(m_services.apiClient()).setCreditLimit(m_customerId, *limit),
                      WriteOptions<void>{.done = QStringLiteral("Credit limit updated to ") + money(*limit),
                                         .reload = reloadAfterChange()});
}

QCoro::Task<> CustomerLedgerScreen::toggleActive()
{
    if (!m_customer)
        co_return;
    // Fixed before the question is asked, so the texts and the request agree even if a reload
    // changes the customer while the dialog is open.
    const bool target = !m_customer->active;
    const QString name = m_customer->name;
    const ActiveSwitchTexts texts =
        target ? ActiveSwitchTexts{QStringLiteral("Reactivate Customer?"),
                                   name + QStringLiteral(" will be available again for new sales and credit."),
                                   QStringLiteral("Customer reactivated")}
               : ActiveSwitchTexts{QStringLiteral("Deactivate Customer?"),
                                   name + QStringLiteral(" will be hidden from customer pickers. Existing invoices "
                                                         "and ledger history are unaffected."),
                                   QStringLiteral("Customer deactivated")};
    // The API object is captured by value, so the lambda has its own to call whenever
    // switchActive() runs it.
    auto postStatus = [this, customers = CustomerApi(m_services.apiClient())](bool active) mutable {
        return customers.postStatus(m_customerId, active);
    };
    co_await switchActive(this, target, texts, QStringLiteral("customer_toggle_active_confirm"), postStatus,
                          reloadAfterChange());
}
}  // namespace trovel
