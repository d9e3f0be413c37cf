/*
 * Lists the subscription plans as cards and lets the administrator add, edit and switch them on or
 * off. load() fetches the plans, stores them in m_plans and has the rows shown from there. Adding
 * and editing first ask through the form dialog, while the switch writes at once. The three writes
 * share one pattern: a request plus options whose reload is load(), so the cards are drawn from
 * what the server returns and not from what was typed.
 */
#include "features/platform/subscription_plans_screen.h"

#include "core/async/detach.h"
#include "core/services/app_services.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/ui/disable_while_in_flight.h"
#include "core/ui/form_dialog.h"
#include "core/ui/navigator.h"
#include "core/ui/write_step.h"
#include "core/widgets/empty_state.h"
#include "core/widgets/floating_action_button.h"
#include "core/widgets/scrolling_column.h"
#include "core/widgets/styled_label.h"
#include "core/widgets/switch_button.h"
#include "core/widgets/tappable_card.h"
#include "features/platform/plan_form_dialog.h"
#include "features/platform/platform_api.h"
#include "features/platform/platform_api_client.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace trovel {

namespace {

// Room under the last card for the floating button.
constexpr int plansFabRoom = 96;

// Code "PRO", period "MONTHLY" and 7 days give "PRO · MONTHLY · 7d grace".
QString planLine(const SubscriptionPlan& plan)
{
    return plan.code + QStringLiteral(" · ") + plan.billingPeriod + QStringLiteral(" · ") +
           QString::number(plan.gracePeriodDays) + QStringLiteral("d grace");
}

}  // namespace

// The pending creation is looked up in the client under a fixed name. addPlan() and the add button
// both use this one entry, which is how the button knows that a creation is under way.
SubscriptionPlansScreen::SubscriptionPlansScreen(AppServices& services, QWidget* parent)
    : QWidget(parent)
    , m_services(services)
    , m_create(services.platformApiClient().pendingWrites().entry<NewPlan>(QStringLiteral("plan create")))
{
    AppTheme::fillBackground(this);
    auto* empty = new EmptyState(QStringLiteral("workspace_premium"), QStringLiteral("No plans yet"));
    empty->setObjectName(QStringLiteral("subscription_plans_empty"));
    const ScrollingColumn list = makeScrollingColumn(nullptr, QMargins(16, 16, 16, plansFabRoom), 10);
    list.area->setObjectName(QStringLiteral("subscription_plans_list"));
    m_rowsHolder = list.holder;
    // The stretch takes up spare height, so a few cards stay at the top at their natural size.
    list.rows->addStretch(1);
    m_rows = RowsInPlace<SubscriptionPlan>(list.rows);

    LoadViewParts parts;
    parts.failureKey = QStringLiteral("subscription_plans_error");
    parts.content = list.area;
    parts.empty = empty;
    m_view = new LoadView(this, parts, this);
    // Asks m_plans each time and not the widgets, so it is right only as long as load() stores the
    // plans before showing them.
    m_view->setHasContent([this] { return !m_plans.empty(); });
    m_view->onRetry([this] { return load(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);

    auto* add = new FloatingActionButton(QStringLiteral("add"), QStringLiteral("Add Plan"), this);
    add->setObjectName(QStringLiteral("subscription_plans_add_fab"));
    connect(add, &QPushButton::clicked, this, [this] { detach(addPlan()); });
    disableWhileInFlight(add, m_create);

    // A constructor can't wait for a coroutine, so the first load runs detached and the screen
    // appears before the plans do.
    detach(load());
}

QCoro::Task<> SubscriptionPlansScreen::load()
{
    co_await m_view->load(PlatformApi(m_services.platformApiClient()).listPlans(),
                          [this](std::vector<SubscriptionPlan> plans) {
                              m_plans = std::move(plans);
                              // The rows are shown from the stored list, after the move, because
                              // the parameter is no longer usable by then.
                              m_rows.show(m_plans, [this](const SubscriptionPlan& plan) { return makeCard(plan); });
                          });
}

// Builds one card from a snapshot of its plan. Plan ids go into the object names of the card and
// its switch, which keeps those names distinct between cards.
QWidget* SubscriptionPlansScreen::makeCard(const SubscriptionPlan& plan)
{
    auto* card = new TappableCard(m_rowsHolder);
    card->setObjectName(QStringLiteral("subscription_plan_item_") + plan.id);
    QLabel* name = styledLabel(plan.name, 15, QFont::DemiBold, AppColors::mainText, card);
    name->setObjectName(QStringLiteral("subscription_plan_name"));
    QLabel* price = styledLabel(plan.price.toPlainString() + QLatin1Char(' ') + plan.currencyCode, 15, QFont::DemiBold,
                                AppColors::mainText, card);
    price->setObjectName(QStringLiteral("subscription_plan_price"));
    // The price stays on one line, and the name beside it gives way when space is short.
    price->setWordWrap(false);
    QLabel* line = styledLabel(planLine(plan), 12, QFont::Normal, AppColors::secondaryText, card);
    line->setObjectName(QStringLiteral("subscription_plan_line"));
    auto* active = new SwitchButton(card);
    active->setObjectName(QStringLiteral("subscription_plan_active_switch_") + plan.id);
    active->setAccessibleName(QStringLiteral("Active"));
    active->setOnColor(AppColors::success);
    // Set before the click handler is connected, so showing the stored state can't start a write.
    active->setChecked(plan.active);

    auto* top = new QHBoxLayout;
    top->addWidget(name, 1);
    top->addWidget(price);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addLayout(top);
    texts->addWidget(line);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(16);
    row->addLayout(texts, 1);
    row->addWidget(active, 0, Qt::AlignVCenter);

    // The plan is captured by value because the next load replaces m_plans, and a reference into
    // it would dangle while the card still exists.
    connect(card, &TappableCard::tapped, this, [this, plan] { detach(editPlan(plan)); });
    // The wanted state comes from the captured plan and not from the switch: a card built for an
    // active plan asks for inactive.
    connect(active, &SwitchButton::clicked, this, [this, plan] { detach(setActive(plan, !plan.active)); });
    return card;
}

// Supplies the three steps of a creation to askThenWrite(): ask for the plan, post it with the key
// handed in, and describe what follows success.
QCoro::Task<> SubscriptionPlansScreen::addPlan()
{
    // This lambda is itself a coroutine and reads its captures from the lambda object, so that
    // object has to outlive the wait for the form. A cancelled form gives no plan.
    const auto ask = [this](std::optional<NewPlan> kept) -> QCoro::Task<std::optional<NewPlan>> {
        auto* dialog = new PlanFormDialog(this, std::nullopt, std::move(kept));
        const std::optional<PlanFormResult> answer = co_await askForm(dialog);
        if (!answer)
            co_return std::nullopt;
        // The form's code is optional, so a missing one is sent as an empty string.
        co_return NewPlan{answer->code.value_or(QString()), answer->name, answer->price, answer->gracePeriodDays};
    };
    const auto post = [this](NewPlan plan, QString key) {
        return PlatformApi(m_services.platformApiClient()).createPlan(std::move(plan), std::move(key));
    };
    const auto options = [this](const NewPlan& plan) {
        WriteOptions<QString> added;
        added.done = plan.name + QStringLiteral(" added");
        added.reload = [this] { return load(); };
        return added;
    };
    co_await askThenWrite(this, m_create, ask, post, options);
}

// Takes the plan by value, since the coroutine goes on after its caller has returned and the card
// may have been replaced by then.
QCoro::Task<> SubscriptionPlansScreen::editPlan(SubscriptionPlan plan)
{
    QPointer<SubscriptionPlansScreen> self(this);
    auto* dialog = new PlanFormDialog(this, plan);
    const std::optional<PlanFormResult> answer = co_await askForm(dialog);
    // The screen can be closed while the form is open. The check comes before any further use of
    // this, and a cancelled form ends here too.
    if (!answer || !Navigator::stillOpen(self))
        co_return;
    // The update carries no plan code, so an edit can't change it; the plan is found by its id.
    const PlanUpdate update{answer->name, answer->price, answer->gracePeriodDays, answer->active};
    WriteOptions<void> options;
    options.done = QStringLiteral("Plan updated");
    options.reload = [this] { return load(); };
    co_await runWrite(this, PlatformApi(m_services.platformApiClient()).updatePlan(plan.id, update),
                      std::move(options));
}

QCoro::Task<> SubscriptionPlansScreen::setActive(SubscriptionPlan plan, bool active)
{
    // An update holds the whole editable plan, so name, price and grace period are sent back as
    // they were and only the active flag differs.
    const PlanUpdate update{plan.name, plan.price, int(plan.gracePeriodDays), active};
    WriteOptions<void> options;
    // No success text is set here, unlike in editPlan(); the reloaded card shows the new state.
    options.reload = [this] { return load(); };
    co_await runWrite(this, PlatformApi(m_services.platformApiClient()).updatePlan(plan.id, update),
                      std::move(options));
}

}  // namespace trovel
