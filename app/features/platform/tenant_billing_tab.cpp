/*
 * Shows one tenant's subscription and a page of its payments, and runs the dialogs that change
 * them. A full load fetches the subscription first and the history after it, while a page change
 * fetches the history alone; both store what they found in the members and call rebuildContent,
 * which makes the cards anew from those members. Two request counters keep late replies out: the
 * view's for full loads, and m_historyRequests, shared by both paths, for the rows. Plan changes
 * and payments finish by reloading from offset 0. Work that resumes after a wait checks that the
 * tab is still open before touching it.
 */
#include "features/platform/tenant_billing_tab.h"

#include "core/api/api_error.h"
#include "core/async/detach.h"
#include "core/errors/error_hooks.h"
#include "core/json/read_error.h"
#include "core/services/app_services.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/ui/disable_while_in_flight.h"
#include "core/ui/first_show.h"
#include "core/ui/form_dialog.h"
#include "core/ui/kept_focus.h"
#include "core/ui/message_bar_host.h"
#include "core/ui/navigator.h"
#include "core/ui/write_step.h"
#include "core/widgets/button_text.h"
#include "core/widgets/card_frame.h"
#include "core/widgets/icon_font.h"
#include "core/widgets/page_stepper.h"
#include "core/widgets/styled_label.h"
#include "features/platform/change_plan_dialog.h"
#include "features/platform/platform_api.h"
#include "features/platform/platform_api_client.h"
#include "features/platform/subscription_payment_dialog.h"
#include "features/platform/tenant_billing_rows.h"
#include "features/platform/tenant_look.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace trovel {

namespace {

// Kept as constants because two places must agree on them: historySection names the pager's
// buttons with them, and rebuildContent looks for the same names when it puts the focus back.
const QString historyPreviousKey = QStringLiteral("tenant_billing_history_prev");
const QString historyNextKey = QStringLiteral("tenant_billing_history_next");

// What one full load found: the subscription, and the page of its history when there is one.
struct BillingFound {
    std::optional<TenantSubscription> subscription;
    ListWithTotal<SubscriptionPayment> history;
};

// The id and the guarded pointer are taken by value because a coroutine's reference parameters
// could dangle once it is suspended. The two requests run one after the other, since the answer to
// the first decides whether the second is made. When it is not made, history stays empty with the
// subscription as found.
QCoro::Task<BillingFound> fetchBilling(PlatformApiClient* client, QString tenantId, int offset, QPointer<QWidget> tab)
{
    PlatformApi api(*client);
    BillingFound found;
    found.subscription = co_await api.getTenantSubscription(tenantId);
    // No subscription, no history to ask for; a closed tab asks nothing more.
    if (found.subscription && Navigator::stillOpen(tab))
        found.history = co_await api.listBillingHistory(tenantId, offset);
    co_return found;
}

}  // namespace

// m_payment is looked up with m_tenantId, which works because m_tenantId is declared before it and
// so is already set; swapping the two declarations would pass an empty id. The entry belongs to
// the client's pending writes and is asked for by kind and tenant, so a draft is tied to this
// tenant and not to this widget.
TenantBillingTab::TenantBillingTab(AppServices& services, QString tenantId, QWidget* parent)
    : QWidget(parent)
    , m_services(services)
    , m_tenantId(std::move(tenantId))
    , m_payment(services.platformApiClient().pendingWrites().entry<SubscriptionPaymentDraft>(
          QStringLiteral("subscription payment"), m_tenantId))
{
    setObjectName(QStringLiteral("tenant_billing_tab"));
    AppTheme::fillBackground(this);

    // The panel for a tenant without a subscription is built once here, unlike the cards, which
    // are made again on each rebuild. Its button runs the same changePlan as the card's "Change
    // Plan"; with no current plan, that flow becomes a first assignment.
    auto* empty = new QWidget;
    auto* emptyColumn = new QVBoxLayout(empty);
    emptyColumn->setSpacing(12);
    emptyColumn->addStretch(1);
    auto* icon = new QLabel(empty);
    icon->setPixmap(IconFont::icon(QStringLiteral("receipt_long"), AppColors::secondaryText, 48).pixmap(48, 48));
    icon->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(icon);
    QLabel* title = styledLabel(QStringLiteral("No subscription assigned yet"), 17, QFont::Bold, AppColors::mainText, empty);
    title->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(title);
    QLabel* hint = styledLabel(QStringLiteral("This tenant has no billing plan set up. Assign a plan to start tracking "
                                              "subscription status and payments."),
                               13, QFont::Normal, AppColors::secondaryText, empty);
    hint->setAlignment(Qt::AlignCenter);
    hint->setMaximumWidth(420);
    emptyColumn->addWidget(hint, 0, Qt::AlignHCenter);
    auto* assign = new QPushButton(literalButtonText(QStringLiteral("Assign Plan")), empty);
    assign->setObjectName(QStringLiteral("tenant_billing_assign_plan_button"));
    AppTheme::setKind(assign, Kind::filled);
    connect(assign, &QPushButton::clicked, this, [this] { detach(changePlan()); });
    emptyColumn->addWidget(assign, 0, Qt::AlignHCenter);
    emptyColumn->addStretch(1);

    m_scrollArea = new QScrollArea;
    m_scrollArea->setObjectName(QStringLiteral("tenant_billing_list"));
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->viewport()->setAutoFillBackground(false);

    LoadViewParts parts;
    parts.failureKey = QStringLiteral("tenant_billing_error");
    parts.content = m_scrollArea;
    parts.empty = empty;
    m_view = new LoadView(this, parts, this);
    // Content means a subscription, not payments: a tenant with a plan and no payments still gets
    // the cards, with a line saying that nothing has been recorded.
    m_view->setHasContent([this] { return m_subscription.has_value(); });
    m_view->onRetry([this] { return load(); });

    // The desktop's pull-down refresh, offered where the cards are shown.
    auto* refresh = new QShortcut(QKeySequence::Refresh, this);
    connect(refresh, &QShortcut::activated, this, [this] {
        if (m_subscription)
            detach(load());
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    onFirstShow(this, [this] { detach(load()); });
}

// Fetches the subscription together with the history page at m_offset, so a reload stays on the
// page the user is on. The view's request number goes to settle with the running fetch, and apply
// stores the result when settle accepts it.
QCoro::Task<> TenantBillingTab::load()
{
    const quint64 request = m_view->begin();
    // The full load's history is the latest asked for, until a page change asks again.
    const quint64 historyRequest = m_historyRequests.begin();
    // Copied now because m_offset can move while the fetch runs; apply must record the page these
    // rows were really asked for.
    const int offset = m_offset;
    QCoro::Task<BillingFound> found = fetchBilling(&m_services.platformApiClient(), m_tenantId, offset, this);
    const auto apply = [this, historyRequest, offset](BillingFound billing) {
        m_subscription = std::move(billing.subscription);
        // Without a subscription the old rows and total are dropped whatever the history counter
        // says, so they cannot turn up again under a plan assigned later.
        if (!m_subscription) {
            m_history.clear();
            m_total = 0;
        } else if (m_historyRequests.isLatest(historyRequest)) {
            // Skipped when a page change began after this load. Say the load asked for offset 0
            // and the user then pressed Next for offset 20: the subscription is still taken from
            // this reply, but its rows are left out and the page change brings its own.
            m_history = std::move(billing.history.items);
            m_total = billing.history.total;
            m_shownOffset = offset;
        }
        rebuildContent();
    };
    co_await m_view->settle(request, std::move(found), apply);
}

QCoro::Task<> TenantBillingTab::refresh()
{
    // Before the first load has begun there is nothing out of date to replace, and the first show
    // will fetch the current state anyway.
    if (m_view->hasBegun())
        co_await load();
}

// Fetches one page of the history and leaves the subscription alone. Until the reply comes,
// m_offset and m_shownOffset differ: after Next on the first page they are 20 and 0, with the old
// rows still in place. A good reply replaces rows, total and shown offset together; a failed one
// moves the shown offset and keeps the rows and total.
QCoro::Task<> TenantBillingTab::changePage(int offset)
{
    QPointer<TenantBillingTab> self(this);
    m_offset = offset;
    // Rebuilding before the request lets the pager show at once which page was asked for.
    rebuildContent();
    const quint64 request = m_historyRequests.begin();
    ListWithTotal<SubscriptionPayment> page;
    // Filled in by the handlers and acted on further down, so that a failure passes the same check
    // as a success: one that arrives after the tab closed, or after a newer history request,
    // brings up no message. An unreadable reply is also printed, as its cause lies in the data
    // rather than in the request.
    std::optional<QString> failure;
    try {
        PlatformApi api(m_services.platformApiClient());
        page = co_await api.listBillingHistory(m_tenantId, offset);
    } catch (const ApiError& error) {
        failure = error.message();
    } catch (const ReadError& error) {
        printFailure(QStringLiteral("Loading a page of the billing history failed: "), std::current_exception());
        failure = QString::fromUtf8(error.what());
    }
    if (!Navigator::stillOpen(self) || !m_historyRequests.isLatest(request))
        co_return;
    if (failure) {
        // The page asked for stays asked for: the pager reads it over the rows still shown, and
        // Retry (or a refresh) asks for it again.
        m_shownOffset = offset;
        rebuildContent();
        MessageBar bar;
        bar.text = *failure;
        bar.actionLabel = QStringLiteral("Retry");
        // The bar's action can be pressed after the tab is gone, so it holds the guarded pointer
        // instead of this. Retry uses the offset that failed, even if m_offset has changed by
        // then.
        bar.action = [self, offset] {
            if (self)
                detach(self->changePage(offset));
        };
        showMessageBar(std::move(bar));
        co_return;
    }
    m_history = std::move(page.items);
    m_total = page.total;
    m_shownOffset = offset;
    rebuildContent();
}

// Works for both a first assignment and a change. The plans are fetched before the dialog opens,
// so a failure there ends in a message with no dialog shown. The tab is checked after the fetch
// and again after the dialog, because it may close during either wait.
QCoro::Task<> TenantBillingTab::changePlan()
{
    QPointer<TenantBillingTab> self(this);
    std::vector<SubscriptionPlan> plans;
    try {
        PlatformApi api(m_services.platformApiClient());
        plans = co_await api.listPlans();
    } catch (const ApiError& error) {
        if (Navigator::stillOpen(self))
            showMessageBar(error.message());
        co_return;
    }
    if (!Navigator::stillOpen(self))
        co_return;
    // Read after the plans have arrived, so a load that finished in the meantime is taken into
    // account. It stays empty for a tenant without a subscription.
    const std::optional<QString> currentPlanId =
        m_subscription ? std::optional<QString>(m_subscription->planId) : std::nullopt;
    auto* dialog = new ChangePlanDialog(this, std::move(plans), currentPlanId);
    const std::optional<PlanChange> change = co_await askForm(dialog);
    if (!change || !Navigator::stillOpen(self))
        co_return;
    PlatformApi api(m_services.platformApiClient());
    WriteOptions<void> options;
    options.done = QStringLiteral("Plan updated");
    // The write leaves the members as they are: the new plan appears once this reload has read it
    // back.
    options.reload = [this] { return loadFirstPage(); };
    co_await runWrite(this, api.setTenantSubscriptionPlan(m_tenantId, change->planId, change->periodStart),
                      std::move(options));
}

// Hands askThenWrite the three parts of a payment: ask opens the dialog, filled from a kept draft
// if there is one, post sends the draft with the key it is given, and options say what to report
// and reload. Draft and key live in m_payment, so post must pass the key on unchanged; a fresh key
// for a repeated payment would make it look like a second one.
QCoro::Task<> TenantBillingTab::recordPayment()
{
    const auto ask = [this](std::optional<SubscriptionPaymentDraft> kept) {
        return askForm(new SubscriptionPaymentDialog(this, std::move(kept)));
    };
    const auto post = [this](const SubscriptionPaymentDraft& draft, QString key) {
        return PlatformApi(m_services.platformApiClient()).recordSubscriptionPayment(m_tenantId, draft, std::move(key));
    };
    WriteOptions<RecordSubscriptionPaymentResult> options;
    // The reply may be null, which is reported as a plain success; the duplicate wording needs a
    // reply that says so.
    options.reportFor = [](const RecordSubscriptionPaymentResult* reply) {
        return reply && reply->duplicate ? QStringLiteral("Payment already recorded (duplicate ignored)")
                                         : QStringLiteral("Payment recorded");
    };
    options.reload = [this] { return loadFirstPage(); };
    co_await askThenWrite(this, m_payment, ask, post, std::move(options));
}

QCoro::Task<> TenantBillingTab::loadFirstPage()
{
    // Set before load, which copies m_offset as it starts.
    m_offset = 0;
    co_await load();
}

// Replaces the scroll area's content with cards made from the current members. The members must
// therefore be set before the call, and pointers to the old cards are not to be used after it.
// With no subscription it does nothing, as the empty panel is then what the view has to show.
void TenantBillingTab::rebuildContent()
{
    if (!m_subscription)
        return;
    // Scroll position and focus are both read before the old content is taken out, since removing
    // it loses them.
    QScrollBar* bar = m_scrollArea->verticalScrollBar();
    const int scroll = bar->value();
    const KeptFocus focus(m_scrollArea);
    // The old content may hold the button whose click runs this, so it goes once the click is done.
    if (QWidget* old = m_scrollArea->takeWidget())
        old->deleteLater();

    // Assigned before the cards are made, because subscriptionCard and historySection use
    // m_content as their parent.
    m_content = new QWidget;
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(16, 16, 16, 24);
    column->setSpacing(16);
    column->addWidget(subscriptionCard(*m_subscription));
    column->addWidget(historySection());
    column->addStretch(1);
    m_scrollArea->setWidget(m_content);
    // The page keeps its place across a reload; a pager button that went disabled hands the
    // focus to the other one.
    QTimer::singleShot(0, bar, [bar, scroll] { bar->setValue(scroll); });
    focus.restore({historyNextKey, historyPreviousKey});
}

// Lays out the plan's name and status, price, dates and actions from the given subscription. The
// card does not follow later changes; its buttons call methods of the tab, which end in a rebuild.
QWidget* TenantBillingTab::subscriptionCard(const TenantSubscription& subscription)
{
    auto* card = new CardFrame(m_content);
    card->setObjectName(QStringLiteral("tenant_billing_subscription_card"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(20, 18, 20, 18);
    column->setSpacing(10);

    auto* heading = new QHBoxLayout;
    QLabel* name = styledLabel(subscription.planName, 20, QFont::Bold, AppColors::mainText, card);
    name->setObjectName(QStringLiteral("tenant_billing_plan_name"));
    heading->addWidget(name, 1);
    heading->addWidget(statusPill(subscription.status, subscriptionStatusColor(subscription.status),
                                  QStringLiteral("tenant_billing_status_badge"), card),
                       0, Qt::AlignTop);
    auto* refresh = new QToolButton(card);
    refresh->setObjectName(QStringLiteral("tenant_billing_refresh"));
    refresh->setIcon(IconFont::icon(QStringLiteral("refresh"), AppColors::secondaryText, 20));
    refresh->setToolTip(QStringLiteral("Refresh"));
    refresh->setAccessibleName(QStringLiteral("Refresh"));
    refresh->setAutoRaise(true);
    connect(refresh, &QToolButton::clicked, this, [this] { detach(load()); });
    heading->addWidget(refresh, 0, Qt::AlignTop);
    column->addLayout(heading);

    QLabel* price = styledLabel(subscription.planCode + QStringLiteral(" · ") + subscription.planPrice.toPlainString() +
                                    QStringLiteral("/period"),
                                13, QFont::Normal, AppColors::secondaryText, card);
    price->setObjectName(QStringLiteral("tenant_billing_plan_price"));
    column->addWidget(price);

    column->addWidget(billingDetailRow(QStringLiteral("Current period"),
                                 billingPeriodText(subscription.currentPeriodStart, subscription.currentPeriodEnd),
                                 QStringLiteral("tenant_billing_period"), card));
    column->addWidget(billingDetailRow(QStringLiteral("Grace period"),
                                 QString::number(subscription.effectiveGracePeriodDays) + QStringLiteral(" days"),
                                 QStringLiteral("tenant_billing_grace"), card));
    // The row is present only when the subscription carries such a date. It is a moment, so it is
    // shown by its local day, unlike the period above.
    if (subscription.pastDueSince)
        column->addWidget(billingDetailRow(QStringLiteral("Past due since"), billingLocalDate(*subscription.pastDueSince),
                                     QStringLiteral("tenant_billing_past_due"), card));

    auto* actions = new QHBoxLayout;
    actions->setSpacing(12);
    auto* change = new QPushButton(literalButtonText(QStringLiteral("Change Plan")), card);
    change->setObjectName(QStringLiteral("tenant_billing_change_plan_button"));
    AppTheme::setKind(change, Kind::outlined);
    change->setIcon(IconFont::icon(QStringLiteral("swap_horiz"), AppColors::primary, 18));
    connect(change, &QPushButton::clicked, this, [this] { detach(changePlan()); });
    auto* record = new QPushButton(literalButtonText(QStringLiteral("Record Payment")), card);
    record->setObjectName(QStringLiteral("tenant_billing_record_payment_button"));
    AppTheme::setKind(record, Kind::filled);
    record->setIcon(IconFont::icon(QStringLiteral("payment"), AppColors::onPrimary, 18));
    connect(record, &QPushButton::clicked, this, [this] { detach(recordPayment()); });
    // The button is tied to the pending payment, not to this card, so one made by a rebuild during
    // a send is covered too.
    disableWhileInFlight(record, m_payment);
    actions->addWidget(change);
    actions->addWidget(record);
    actions->addStretch(1);
    column->addSpacing(4);
    column->addLayout(actions);
    return card;
}

// Builds the list from m_history and, when there is more than one page, the pager under it. The
// rows may belong to a page other than m_offset while a page change is running or after it failed.
QWidget* TenantBillingTab::historySection()
{
    auto* card = new CardFrame(m_content);
    card->setObjectName(QStringLiteral("tenant_billing_history_card"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(20, 18, 20, 18);
    column->setSpacing(10);
    column->addWidget(styledLabel(QStringLiteral("Billing History"), 16, QFont::Bold, AppColors::mainText, card));

    auto* list = new QWidget(card);
    list->setObjectName(QStringLiteral("tenant_billing_payments_list"));
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(8);
    if (m_history.empty()) {
        rows->addWidget(styledLabel(QStringLiteral("No payments recorded yet"), 13, QFont::Normal,
                                    AppColors::secondaryText, list));
    }
    for (std::size_t i = 0; i < m_history.size(); ++i) {
        // The divider goes before each row except the first, so three payments get two lines and
        // none trails at the end.
        if (i > 0)
            rows->addWidget(billingRowDivider(list));
        rows->addWidget(subscriptionPaymentRow(m_history[i], list));
    }
    column->addWidget(list);

    // The total decides, not the rows at hand: 20 payments fit one page and get no pager, 21 do. A
    // short last page therefore keeps the pager that leads back.
    if (m_total > pageSize) {
        const PageStepperKeys keys{QStringLiteral("tenant_billing_history_summary"), historyPreviousKey,
                                   historyNextKey};
        auto* pager = new PageStepper(keys, pageSize, card);
        // Given both offsets, the pager can tell the page wanted from the one it describes; the
        // row count lets it describe a last page that is not full.
        pager->showPage(m_offset, m_shownOffset, int(m_history.size()), m_total);
        connect(pager, &PageStepper::pageWanted, this, [this](int offset) { detach(changePage(offset)); });
        column->addWidget(pager);
    }
    return card;
}


}  // namespace trovel
