/*
 * Loads one tenant's record and shows it under four tabs. load() fetches the record, then fills
 * the title, makes the Overview again and calls showTab(), which builds each other tab when it is
 * first shown. A change starts at the edit button or at a signal of the Overview, is confirmed or
 * filled in through a dialog where one is needed, and reaches run() as a ChangeAction; the reload
 * given there fetches the record again and refreshes the tabs built so far. m_tenant is empty
 * until the first load succeeds, and the title, the tabs and the edit dialogs depend on it.
 */
#include "features/platform/tenant_detail_screen.h"

#include "core/async/detach.h"
#include "core/ids/uuid.h"
#include "core/services/app_services.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/ui/dialogs.h"
#include "core/ui/form_dialog.h"
#include "core/ui/kept_focus.h"
#include "core/ui/navigator.h"
#include "core/ui/write_step.h"
#include "core/widgets/button_text.h"
#include "core/widgets/screen_title_bar.h"
#include "features/platform/plan_dialog.h"
#include "features/platform/platform_api.h"
#include "features/platform/tenant_billing_tab.h"
#include "features/platform/tenant_devices_tab.h"
#include "features/platform/tenant_edit_dialog.h"
#include "features/platform/tenant_overview.h"
#include "features/platform/tenant_users_tab.h"

#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace trovel {

namespace {

// Named before it is awaited: a temporary held across co_await is destroyed twice by this compiler.
using ChangeAction = std::function<QCoro::Task<>(PlatformApi&)>;

// The pointer is taken by value, so the coroutine keeps its own QPointer; a tab deleted before the
// refresh starts makes this do nothing.
template <class Tab>
QCoro::Task<> refreshIfOpen(QPointer<Tab> tab)
{
    if (tab)
        co_await tab->refresh();
}

// In the order of the Tab enum: the index the tab bar reports serves showTab() both as a Tab value
// and as the index into m_tabPages.
const char* const detailTabNames[] = {"Overview", "Users", "Devices", "Billing"};

}  // namespace

// The first load is started last, because it works through m_view and its callback uses the title,
// the tabs and the Overview's slot. Until it succeeds, showTitle() keeps Edit and the tab bar
// hidden.
TenantDetailScreen::TenantDetailScreen(AppServices& services, QString tenantId, QWidget* parent)
    : QWidget(parent), m_services(services), m_tenantId(std::move(tenantId))
{
    AppTheme::fillBackground(this);
    m_title = new ScreenTitleBar(QStringLiteral("Tenant"), this);
    m_edit = m_title->addAction(QStringLiteral("edit"), QStringLiteral("Edit Tenant"), QStringLiteral("tenant_edit_button"));
    connect(m_edit, &QToolButton::clicked, this, [this] { detach(editTenant()); });

    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("tenant_detail_tabs"));
    m_tabs->setExpanding(false);
    m_tabs->setDrawBase(false);
    m_tabs->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 8px 18px; color: %1; }"
                                         "QTabBar::tab:selected { color: %2; border-bottom: 2px solid %2; }")
                              .arg(AppColors::secondaryText.name(), AppColors::primary.name()));
    for (const char* name : detailTabNames)
        m_tabs->addTab(literalButtonText(QString::fromLatin1(name)));

    m_pages = new QStackedWidget;
    // A stack of its own inside the stack of tabs, so a load can replace the Overview in it while
    // the page known to m_pages and m_tabPages stays the same widget.
    m_overviewSlot = new QStackedWidget(m_pages);
    m_pages->addWidget(m_overviewSlot);
    // Set here so that showTab() never finds the Overview's entry empty; its switch has no case
    // for it and would build a Billing tab.
    m_tabPages[overviewTab] = m_overviewSlot;
    connect(m_tabs, &QTabBar::currentChanged, this, &TenantDetailScreen::showTab);

    LoadViewParts parts;
    parts.failureKey = QStringLiteral("tenant_detail_error");
    parts.content = m_pages;
    m_view = new LoadView(this, parts, this);
    // m_tenant is never emptied again, so this stays true from the first success on, also while a
    // later load runs or fails.
    m_view->setHasContent([this] { return m_tenant.has_value(); });
    m_view->onRetry([this] { return load(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_title);
    layout->addWidget(m_tabs);
    layout->addWidget(m_view, 1);

    showTitle();
    detach(load());
}

// The callback stores the record first, since showTitle() and showOverview() read it and showTab()
// returns early without it. On a reload the current tab's page already exists, so showTab() only
// makes it current again.
QCoro::Task<> TenantDetailScreen::load()
{
    co_await m_view->load(PlatformApi(m_services.platformApiClient()).getTenant(m_tenantId), [this](TenantDetail tenant) {
        m_tenant = std::move(tenant);
        showTitle();
        showOverview();
        showTab(m_tabs->currentIndex());
    });
}

// Carries out one change. api is a local of this coroutine and so lives until the awaited write,
// which uses it by reference, has ended. The tabs are refreshed after the tenant has been loaded
// again, not alongside it.
QCoro::Task<> TenantDetailScreen::run(std::function<QCoro::Task<>(PlatformApi&)> action)
{
    PlatformApi api(m_services.platformApiClient());
    // The screen can be closed while the write or the reload is under way, so reload holds a
    // QPointer and tests it both before and after its own await.
    QPointer<TenantDetailScreen> self(this);
    const Reload reload = [self]() -> QCoro::Task<> {
        if (!self)
            co_return;
        co_await self->load();
        if (self)
            self->refreshTabs();
    };
    WriteOptions<void> options;
    options.reload = reload;
    co_await runWrite(this, action(api), std::move(options));
}

// Asks first, then sends target as it was given. Any target but "ACTIVE" gets the suspend
// question: "SUSPENDED" makes reactivate false, asks "Suspend Tenant?" and, after a yes, sends
// "SUSPENDED".
QCoro::Task<> TenantDetailScreen::changeStatus(QString target)
{
    QPointer<TenantDetailScreen> self(this);
    const bool reactivate = target == QLatin1String("ACTIVE");
    bool yes = false;
    if (reactivate)
        yes = co_await confirm(this, QStringLiteral("Reactivate Tenant?"),
                               QStringLiteral("This tenant will be able to log in and use the app again immediately."),
                               QStringLiteral("Reactivate"), AppColors::success, QStringLiteral("Cancel"),
                               QStringLiteral("tenant_status_confirm"), QStringLiteral("check"));
    else
        yes = co_await confirm(this, QStringLiteral("Suspend Tenant?"),
                               QStringLiteral("This tenant will be signed out of new logins immediately — existing "
                                              "sessions stop working on their next refresh."),
                               QStringLiteral("Suspend"), AppColors::pending, QStringLiteral("Cancel"),
                               QStringLiteral("tenant_status_confirm"), QStringLiteral("pause"));
    // Checked before m_tenantId is read below, as the screen may have been closed while the
    // question stood open.
    if (!yes || !Navigator::stillOpen(self))
        co_return;
    // One key for this confirmed change, so a resend by the network layer is a repeat.
    const ChangeAction action = [id = m_tenantId, target, key = newUuidV4()](PlatformApi& api) {
        return api.setTenantStatus(id, target, key);
    };
    co_await run(action);
}

// Sends at once, without a question. The call carries the wanted state rather than a flip, so it
// does not depend on what m_tenant last said about the feature.
QCoro::Task<> TenantDetailScreen::toggleFeature(QString code, bool enabled)
{
    const ChangeAction action = [id = m_tenantId, code, enabled](PlatformApi& api) {
        return api.setTenantFeature(id, code, enabled);
    };
    co_await run(action);
}

// The dialog is filled from the record as loaded, so there is nothing to edit before the first
// load. An empty answer, or a screen closed meanwhile, sends nothing. The action copies the id and
// the changes and so needs neither the dialog nor m_tenant when it runs.
QCoro::Task<> TenantDetailScreen::editTenant()
{
    if (!m_tenant)
        co_return;
    QPointer<TenantDetailScreen> self(this);
    const std::optional<TenantUpdate> update = co_await askForm(new TenantEditDialog(this, *m_tenant));
    if (!update || !Navigator::stillOpen(self))
        co_return;
    const ChangeAction action = [id = m_tenantId, changes = *update](PlatformApi& api) {
        return api.updateTenant(id, changes);
    };
    co_await run(action);
}

// Follows the steps of editTenant(); the plan code and its expiry go out in one call, so the one
// is not changed without the other.
QCoro::Task<> TenantDetailScreen::editPlan()
{
    if (!m_tenant)
        co_return;
    QPointer<TenantDetailScreen> self(this);
    auto* dialog = new PlanDialog(this, m_tenant->planCode, m_tenant->planExpiresAt);
    const std::optional<PlanChoice> choice = co_await askForm(dialog);
    if (!choice || !Navigator::stillOpen(self))
        co_return;
    const ChangeAction action = [id = m_tenantId, picked = *choice](PlatformApi& api) {
        return api.setTenantPlan(id, picked.planCode, picked.expiresAt);
    };
    co_await run(action);
}

// Follows the steps of editTenant(), with a call of its own for the branding, so it leaves the
// texts of TenantUpdate out.
QCoro::Task<> TenantDetailScreen::editBranding()
{
    if (!m_tenant)
        co_return;
    QPointer<TenantDetailScreen> self(this);
    const std::optional<TenantBranding> branding = co_await askForm(new BrandingDialog(this, *m_tenant));
    if (!branding || !Navigator::stillOpen(self))
        co_return;
    const ChangeAction action = [id = m_tenantId, look = *branding](PlatformApi& api) {
        return api.setTenantBranding(id, look);
    };
    co_await run(action);
}

// Called once before the first load and again after each successful one, so a changed legal name
// reaches the title bar too.
void TenantDetailScreen::showTitle()
{
    m_title->setTitle(m_tenant ? m_tenant->legalName : QStringLiteral("Tenant"));
    m_edit->setVisible(m_tenant.has_value());
    m_tabs->setVisible(m_tenant.has_value());
}

// Needs m_tenant to be set, which it does not test; load() calls it just after storing the record.
// On the first load there is no old Overview, so the scroll stays 0 and no focus is restored.
void TenantDetailScreen::showOverview()
{
    // Noted before the Overview is made again, so the page stays where it was.
    int scroll = 0;
    std::optional<KeptFocus> focus;
    if (m_overview) {
        scroll = m_overview->scrollArea()->verticalScrollBar()->value();
        // Made while the old Overview is still visible, because Qt moves the focus away from a
        // widget that is hidden.
        focus.emplace(m_overviewSlot);
        m_overviewSlot->removeWidget(m_overview);
        // removeWidget() neither deletes nor reparents the page, so it is still a child of the
        // slot and has to be hidden until it is deleted.
        m_overview->hide();
        // It may hold the switch whose click started this reload.
        m_overview->deleteLater();
    }
    m_overview = new TenantOverview(*m_tenant, m_overviewSlot);
    connect(m_overview, &TenantOverview::statusChangeAsked, this,
            [this](const QString& target) { detach(changeStatus(target)); });
    connect(m_overview, &TenantOverview::featureChangeAsked, this,
            [this](const QString& code, bool enabled) { detach(toggleFeature(code, enabled)); });
    connect(m_overview, &TenantOverview::editPlanAsked, this, [this] { detach(editPlan()); });
    connect(m_overview, &TenantOverview::editBrandingAsked, this, [this] { detach(editBranding()); });
    m_overviewSlot->addWidget(m_overview);
    m_overviewSlot->setCurrentWidget(m_overview);
    QPointer<QScrollArea> area(m_overview->scrollArea());
    // Waits for the next turn of the event loop: before the new page is laid out its scroll bar
    // has too small a range, and a value such as 480 would be cut to the current maximum. With
    // m_overview as the context, the call is dropped if that Overview is deleted first.
    QTimer::singleShot(0, m_overview, [area, scroll] {
        if (area)
            area->verticalScrollBar()->setValue(scroll);
    });
    if (focus)
        focus->restore();
}

template <class Tab>
QWidget* TenantDetailScreen::keptForRefresh(Tab* tab)
{
    // The function hides the tab's class, so refreshTabs() can treat all kinds alike. It passes
    // the pointer on as an argument rather than being a coroutine itself, so nothing it captured
    // is needed after a suspension. Calling this twice for one tab would refresh it twice.
    m_tabRefreshes.push_back([tab = QPointer<Tab>(tab)] { return refreshIfOpen(tab); });
    return tab;
}

// Reached only through the reload of run(), so a retry of a failed load leaves the other tabs as
// they are.
void TenantDetailScreen::refreshTabs()
{
    // Each tab shows its own progress and failure; they refresh side by side.
    for (const std::function<QCoro::Task<>()>& refresh : m_tabRefreshes)
        detach(refresh());
}

// Before the first load there is nothing to show, and QTabBar reports -1 when no tab is current.
void TenantDetailScreen::showTab(int index)
{
    if (!m_tenant || index < 0)
        return;
    // A tab is built when it is first shown, so it starts its own first load then.
    QWidget*& page = m_tabPages[std::size_t(index)];
    // page refers to the entry in m_tabPages, so assigning it also remembers the tab. The first
    // click on Devices finds entry 2 empty, builds the tab and stores it; the next click only
    // makes it current.
    if (!page) {
        switch (index) {
        case usersTab:
            page = keptForRefresh(new TenantUsersTab(m_services, m_tenantId, m_pages));
            break;
        case devicesTab:
            page = keptForRefresh(new TenantDevicesTab(m_services, m_tenantId, m_pages));
            break;
        // Only billingTab gets here, as the Overview's entry is filled by the constructor.
        default:
            page = keptForRefresh(new TenantBillingTab(m_services, m_tenantId, m_pages));
            break;
        }
        m_pages->addWidget(page);
    }
    m_pages->setCurrentWidget(page);
}

}  // namespace trovel
