/*
 * Shows one supplier with its ledger and lets the user edit it, switch it between active and
 * inactive, and record payments. load fetches detail and ledger together, stores them in m_detail
 * and m_ledger, and rebuildBody draws the list from the two. showHeader and showActions set the
 * title and buttons from m_detail and the session's permissions. The three changes go through
 * shared helpers that ask and write, and all of them get their reload from reloadAfterChange.
 */
#include "features/supplier/supplier_detail_screen.h"

#include "core/async/detach.h"
#include "core/format/number_format.h"
#include "core/services/app_services.h"
#include "core/session/auth_session.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/ui/switch_active.h"
#include "core/ui/disable_while_in_flight.h"
#include "core/ui/navigator.h"
#include "core/ui/write_step.h"
#include "core/widgets/chip_label.h"
#include "core/widgets/floating_action_button.h"
#include "core/widgets/icon_font.h"
#include "core/widgets/screen_title_bar.h"
#include "core/widgets/scrolling_column.h"
#include "core/widgets/styled_label.h"
#include "features/supplier/supplier_form_dialog.h"
#include "features/supplier/supplier_ledger_tile.h"
#include "features/supplier/supplier_look.h"
#include "features/supplier/supplier_summary_card.h"
#include "shared/suppliers/supplier_api.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace trovel {

namespace {

const QString actionsPermission = QStringLiteral("supplier.manage");
// Room under the last tile, so the floating button never covers it.
constexpr int floatingButtonRoom = 96;

}  // namespace

// The pending payment and edit are kept by the session under the supplier's id. Both read
// m_supplierId, because the parameter has already been moved from.
SupplierDetailScreen::SupplierDetailScreen(AppServices& services, QString supplierId, QWidget* parent)
    : QWidget(parent)
    , m_services(services)
    , m_supplierId(std::move(supplierId))
    , m_payment(services.authSession().pendingWrites().entry<PaymentFormResult>(QStringLiteral("supplier payment"),
                                                                                 m_supplierId))
    , m_editDraft(services.authSession().pendingWrites().entry<SupplierFields>(QStringLiteral("supplier edit"),
                                                                              m_supplierId))
{
    AppTheme::fillBackground(this);

    m_titleBar = new ScreenTitleBar(QStringLiteral("Supplier"), this);
    m_edit = m_titleBar->addAction(QStringLiteral("edit"), QStringLiteral("Edit Supplier"),
                                   QStringLiteral("edit_supplier_button"));
    m_toggle = m_titleBar->addAction(QStringLiteral("block"), QStringLiteral("Deactivate Supplier"),
                                     QStringLiteral("toggle_supplier_active_button"));
    QToolButton* refresh =
        m_titleBar->addAction(QStringLiteral("refresh"), QStringLiteral("Refresh"), QStringLiteral("supplier_refresh_button"));
    connect(m_edit, &QToolButton::clicked, this, [this] { detach(editSupplier()); });
    connect(m_toggle, &QToolButton::clicked, this, [this] { detach(toggleActive()); });
    connect(refresh, &QToolButton::clicked, this, [this] { detach(load()); });
    auto* f5 = new QShortcut(QKeySequence::Refresh, this);
    // The default context covers the whole window, where a second shortcut on the same key would
    // make the key ambiguous; this one reacts just when the focus is within the screen.
    f5->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f5, &QShortcut::activated, this, [this] { detach(load()); });

    const ScrollingColumn list = makeScrollingColumn(this, QMargins(16, 16, 16, floatingButtonRoom));
    list.area->setObjectName(QStringLiteral("supplier_detail_list"));
    m_listHolder = list.holder;
    m_list = list.rows;
    // The stretch stays last, because rebuildBody inserts the body at index 0 above it, and it
    // keeps a short ledger at the top.
    m_list->addStretch(1);
    LoadViewParts parts;
    parts.failureKey = QStringLiteral("supplier_detail_error");
    parts.content = list.area;
    parts.failureMargins = QMargins(16, 16, 16, 16);
    m_view = new LoadView(this, parts, this);
    m_view->setHasContent([this] { return m_detail.has_value(); });
    m_view->onRetry([this] { return load(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_titleBar);
    layout->addWidget(m_view, 1);

    m_recordPayment = new FloatingActionButton(QStringLiteral("payment"), QStringLiteral("Record Payment"), this);
    m_recordPayment->setObjectName(QStringLiteral("record_payment_fab"));
    connect(m_recordPayment, &QPushButton::clicked, this, [this] { detach(recordPayment()); });
    // Permissions can change while the screen is open, so a session change shows or hides the
    // actions without a new load.
    connect(&m_services.authSession(), &AuthSession::changed, this, &SupplierDetailScreen::showActions);
    // Ties each button to its own pending entry: a payment on its way does not block the edit
    // button, nor the other way round.
    disableWhileInFlight(m_recordPayment, m_payment);
    disableWhileInFlight(m_edit, m_editDraft);

    m_view->onShown([this] { showHeader(); });
    // Run once before the load, so the screen starts with the plain title and with the payment,
    // edit and toggle buttons hidden.
    showHeader();
    detach(load());
}

namespace {

// Carries detail and ledger as one value, so that a single load delivers both.
struct SupplierAccount {
    SupplierDetail detail;
    std::vector<SupplierLedgerEntry> ledger;
};

// Both parameters are taken by value, because load passes a temporary SupplierApi that would be
// gone while the requests are still running. The ledger is requested after the detail has come; if
// either request throws, no account is returned, so a new detail is never shown over an old
// ledger.
QCoro::Task<SupplierAccount> fetchAccount(SupplierApi suppliers, QString supplierId)
{
    SupplierAccount account;
    account.detail = co_await suppliers.getDetail(supplierId);
    account.ledger = co_await suppliers.getLedger(supplierId);
    co_return account;
}

}  // namespace

QCoro::Task<> SupplierDetailScreen::load()
{
    // A failed load keeps the detail shown before, so the title and actions stay.
    co_await m_view->load(fetchAccount(SupplierApi(m_services.apiClient()), m_supplierId),
                          [this](SupplierAccount account) {
                              // Both members must be replaced before rebuildBody, which reads them
                              // and takes no arguments.
                              m_detail = std::move(account.detail);
                              m_ledger = std::move(account.ledger);
                              rebuildBody();
                          });
}

// Asks before switching the supplier to the opposite of its shown state, and does nothing while no
// detail is loaded.
QCoro::Task<> SupplierDetailScreen::toggleActive()
{
    if (!m_detail)
        co_return;
    // Fixed before the question opens, so a reload in the meantime cannot turn the agreed change
    // into its opposite.
    const bool activate = !m_detail->active;
    const QString name = m_detail->name;
    const ActiveSwitchTexts texts =
        activate ? ActiveSwitchTexts{QStringLiteral("Reactivate Supplier?"),
                                     name + QStringLiteral(" will be available again for new purchases."),
                                     QStringLiteral("Supplier reactivated")}
                 : ActiveSwitchTexts{QStringLiteral("Deactivate Supplier?"),
                                     name + QStringLiteral(" will be hidden from supplier pickers. Existing GRNs and "
                                                           "payments are unaffected."),
                                     QStringLiteral("Supplier deactivated")};
    // The lambda holds its own SupplierApi and stays in this coroutine's frame until switchActive
    // is done, so the API object is there for the whole request.
    auto postStatus = [this, suppliers = SupplierApi(m_services.apiClient())](bool active) mutable {
        return suppliers.postStatus(m_supplierId, active);
    };
    co_await switchActive(this, activate, texts, QStringLiteral("supplier_toggle_active_confirm"), postStatus,
                          reloadAfterChange());
}

// The form gets a copy of the detail, because a reload or forgetAccount may replace or clear
// m_detail while it is open.
QCoro::Task<> SupplierDetailScreen::editSupplier()
{
    if (!m_detail)
        co_return;
    // A refused edit is kept: the next opening shows what was typed, not the stored record.
    const auto ask = [this, shown = *m_detail](std::optional<SupplierFields> kept) {
        return askSupplierForm(this, shown, std::move(kept));
    };
    // The unnamed argument is the write's key, which putSupplier does not take; recordPayment
    // below passes its key on.
    const auto post = [this](const SupplierFields& form, QString) {
        return SupplierApi(m_services.apiClient()).putSupplier(m_supplierId, form);
    };
    co_await askThenWrite(this, m_editDraft, ask, post,
                          WriteOptions<void>{.done = QStringLiteral("Supplier updated"), .reload = reloadAfterChange()});
}

// Uses m_supplierId and not the detail, so it has no test for a loaded supplier; its button is
// hidden until there is one.
QCoro::Task<> SupplierDetailScreen::recordPayment()
{
    const auto ask = [this](std::optional<PaymentFormResult> kept) { return askPayment(this, kept); };
    const auto post = [this](const PaymentFormResult& payment, QString key) {
        return SupplierApi(m_services.apiClient())
            .recordPayment(m_supplierId, payment.amount, payment.method, payment.reference, key);
    };
    // The options are a function here and not a fixed value, because the report names the amount
    // that was entered.
    const auto options = [this](const PaymentFormResult& payment) {
        WriteOptions<RecordPaymentResult> chosen;
        // The amount is copied into the lambda, since the report may be made after the payment
        // reference has ended. For an amount of 250, a reply marked duplicate says the payment was
        // already recorded; any other reply, or none, reports the payment of 250 as recorded.
        chosen.reportFor = [amount = payment.amount](const RecordPaymentResult* recorded) {
            return recorded && recorded->duplicate ? QStringLiteral("This payment was already recorded")
                                                   : QStringLiteral("Payment of ") + money(amount) +
                                                         QStringLiteral(" recorded");
        };
        chosen.reload = reloadAfterChange();
        return chosen;
    };
    co_await askThenWrite(this, m_payment, ask, post, options);
}

// Brings the title and buttons in line with m_detail. It has to run after m_detail is set or
// cleared, as forgetAccount does at its end.
void SupplierDetailScreen::showHeader()
{
    m_titleBar->setTitle(m_detail ? m_detail->name : QStringLiteral("Supplier"));
    m_recordPayment->setVisible(m_detail.has_value());
    showActions();
}

// Kept apart from showHeader because a session change affects these two buttons but not the title.
void SupplierDetailScreen::showActions()
{
    // The test for a detail comes first, so the buttons stay hidden without one whatever the
    // permission.
    const bool manage = m_detail && m_services.authSession().hasPermission(actionsPermission);
    m_edit->setVisible(manage);
    m_toggle->setVisible(manage);
    // The buttons are hidden by now, and there is no active flag to choose an icon from.
    if (!m_detail)
        return;
    // The button names what a press will do, not the present state: an active supplier gets the
    // block icon and "Deactivate Supplier". The same text serves as tooltip and accessible name.
    const QString tip = m_detail->active ? QStringLiteral("Deactivate Supplier") : QStringLiteral("Reactivate Supplier");
    m_toggle->setIcon(IconFont::icon(m_detail->active ? QStringLiteral("block") : QStringLiteral("check_circle"),
                                     AppColors::mainText, 22));
    m_toggle->setToolTip(tip);
    m_toggle->setAccessibleName(tip);
}

// Clears the account and its widgets, taking the screen back to how it looked before the first
// load. It is the second callback given to reloadAfterWrite.
void SupplierDetailScreen::forgetAccount()
{
    m_detail.reset();
    m_ledger.clear();
    if (m_body) {
        // Hidden at once but deleted later by the event loop, so a child whose code is still
        // running is not destroyed under it. Setting the pointer to null keeps rebuildBody from
        // deleting the same widget again.
        m_body->hide();
        m_body->deleteLater();
        m_body = nullptr;
    }
    showHeader();
}

// Joins the reload with the way to drop the old account, so the toggle, edit and payment treat the
// shown data alike after a write.
std::function<QCoro::Task<>()> SupplierDetailScreen::reloadAfterChange()
{
    return reloadAfterWrite(m_view, [this] { return load(); }, [this] { forgetAccount(); });
}

// Draws the summary card and ledger from scratch in one container widget, so replacing that widget
// replaces everything in the list.
void SupplierDetailScreen::rebuildBody()
{
    // Deleting the widget also removes it from m_list and destroys its children; after
    // forgetAccount the pointer is null and this does nothing.
    delete m_body;
    m_body = new QWidget(m_listHolder);
    auto* list = new QVBoxLayout(m_body);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(10);
    // Index 0 puts the body above the stretch added in the constructor.
    m_list->insertWidget(0, m_body);
    if (m_detail)
        list->addWidget(new SupplierSummaryCard(*m_detail, m_body));

    auto* heading = new QHBoxLayout;
    heading->setContentsMargins(0, 8, 0, 0);
    heading->addWidget(styledLabel(QStringLiteral("Ledger Statement"), 16, QFont::Bold, AppColors::mainText, m_body), 1);
    auto* count = new ChipLabel(supplierChipGround, AppColors::secondaryText, m_body);
    count->setObjectName(QStringLiteral("supplier_ledger_count"));
    count->setText(QString::number(m_ledger.size()) + QStringLiteral(" entries"));
    heading->addWidget(count);
    list->addLayout(heading);

    // An empty ledger keeps its heading with "0 entries" and gets this line in place of tiles, as
    // the loop below then adds nothing.
    if (m_ledger.empty()) {
        QLabel* none =
            styledLabel(QStringLiteral("No ledger entries yet"), 14, QFont::Normal, AppColors::secondaryText, m_body);
        none->setObjectName(QStringLiteral("supplier_ledger_empty"));
        list->addWidget(none);
    }
    for (const SupplierLedgerEntry& entry : m_ledger)
        list->addWidget(new SupplierLedgerTile(entry, m_body));
}

}  // namespace trovel
