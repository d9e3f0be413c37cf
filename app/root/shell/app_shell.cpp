/*
 * Frames the shop's tabs: navigation chosen by width around a stacked tab area, with one page for
 * each tab. Selecting a tab, a session or branding change and a new pending count all end in
 * rebuild, which makes the tab list afresh, then has placeScreens match the pages to it and
 * placeChrome replace the navigation. Screens are kept by tab key across rebuilds, while the
 * navigation is thrown away each time and made from current values. A resize replaces only the
 * navigation, and only when it crosses into another width class. The outbox and logout actions run
 * as coroutines started from the sidebar's signals.
 */
#include "root/shell/app_shell.h"

#include "core/async/detach.h"
#include "core/local/local_database.h"
#include "core/local/outbox_events.h"
#include "core/services/app_services.h"
#include "core/services/branding_provider.h"
#include "core/session/auth_session.h"
#include "core/theme/app_colors.h"
#include "core/ui/message_bar_host.h"
#include "core/ui/navigator.h"
#include "core/ui/region_tab_order.h"
#include "core/ui/routes.h"
#include "core/widgets/shell_bottom_bar.h"
#include "core/widgets/shell_look.h"
#include "features/auth/login_screen.h"
#include "features/sync/outbox_screen.h"
#include "root/shell/shell_rail.h"
#include "root/shell/shell_sidebar.h"
#include "root/shell/shell_user.h"

#include <QApplication>
#include <QBoxLayout>
#include <QResizeEvent>
#include <QStackedWidget>

#include <optional>

namespace trovel {

namespace {

const QString placeholderName = QStringLiteral("shell_placeholder");

// Stands in for a tab that has not been visited, so that page numbers in the tab area equal tab
// indices. placeScreens recognises it by its object name, so no real screen may carry that name.
QWidget* makePlaceholder()
{
    auto* placeholder = new QWidget;
    placeholder->setObjectName(placeholderName);
    return placeholder;
}

QWidget* makeDivider()
{
    auto* divider = new QWidget;
    divider->setObjectName(QStringLiteral("shell_divider"));
    divider->setFixedWidth(1);
    divider->setAttribute(Qt::WA_StyledBackground);
    divider->setStyleSheet(QStringLiteral("background: %1;").arg(ShellLook::css(AppColors::border)));
    return divider;
}

}  // namespace

// The width read here is only a first value: placeChrome reads it again on each call, and
// resizeEvent follows once the shell gets its real size.
AppShell::AppShell(AppServices& services, int initialIndex, QWidget* parent)
    : QWidget(parent)
    , m_services(services)
    , m_currentIndex(initialIndex)
    , m_visitedIndices{initialIndex}
    , m_layoutClass(widthClassOf(width()))
    , m_layout(new QBoxLayout(QBoxLayout::LeftToRight, this))
    , m_tabArea(new QStackedWidget(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_tabArea->setObjectName(QStringLiteral("shell_tab_area"));
    // Bars float over the tab shown, never over the navigation and its logout.
    showMessageBarsOver(m_tabArea);
    connect(&services.authSession(), &AuthSession::changed, this, &AppShell::rebuild);
    connect(&services.brandingProvider(), &BrandingProvider::changed, this, &AppShell::rebuild);
    connect(&services.outboxEvents(), &OutboxEvents::changed, this, [this] { detach(refreshSyncCount()); });
    rebuild();
    detach(refreshSyncCount());
}

// Falls back to the first tab without changing m_currentIndex. With m_currentIndex 5 and four tabs
// this gives 0; if a later rebuild brings a sixth tab, the selection takes effect again.
int AppShell::shownIndex() const
{
    return m_currentIndex >= 0 && m_currentIndex < int(m_tabs.size()) ? m_currentIndex : 0;
}

QWidget* AppShell::shownScreen() const
{
    return m_tabArea->currentWidget();
}

void AppShell::onTabSelected(int index)
{
    m_currentIndex = index;
    // Must come before rebuild, since placeScreens builds a screen only for visited indices;
    // otherwise the tab would show an empty placeholder.
    m_visitedIndices.insert(index);
    rebuild();
    detach(refreshSyncCount());
}

// An empty optional means the read failed, which differs from a count of 0: zero is stored and
// shown, a failure is not. The shell may be destroyed during the wait, hence the check of self
// before any member is used.
QCoro::Task<> AppShell::refreshSyncCount()
{
    QPointer<AppShell> self(this);
    LocalDatabase& database = m_services.localDatabase();
    std::optional<int> count;
    try {
        count = co_await database.pendingInvoiceCount();
    } catch (...) {
        // The count is a hint; a failed read leaves the last one shown.
    }
    if (!count || !self || !Navigator::stillOpen(self))
        co_return;
    m_pendingCount = *count;
    // The navigation receives the count only when it is made, so a new count needs a new
    // navigation.
    rebuild();
}

// Lists the tab area first and then the navigation parts in their stored order. When no region
// takes the focus, Qt's own handling decides.
bool AppShell::focusNextPrevChild(bool next)
{
    QList<QWidget*> regions{m_tabArea};
    for (const QPointer<QWidget>& part : m_chrome) {
        if (part)
            regions.append(part.data());
    }
    return focusNextInRegions(regions, next) || QWidget::focusNextPrevChild(next);
}

void AppShell::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (widthClassOf(event->size().width()) != m_layoutClass)
        placeChrome(shownIndex());
}

void AppShell::rebuild()
{
    const AuthSession& session = m_services.authSession();
    QPointer<AppShell> self(this);
    // The dashboard outlives rebuilds, so its actions find their tab when they run.
    m_tabs = shellTabs(
        m_services, session.hasPermission(QStringLiteral("supplier.manage")),
        session.hasPermission(QStringLiteral("report.view")),
        [self] {
            if (self)
                self->onTabSelected(1);
        },
        [self] {
            if (self)
                self->selectReportsTab();
        });
    const int shown = shownIndex();
    // The tab shown in place of a selection past the end needs its screen too.
    m_visitedIndices.insert(shown);
    placeScreens(shown);
    placeChrome(shown);
}

// Works in two passes: the first lists the widget wanted for each tab, the second changes the
// stack to match. Screens are looked up by key, so a tab that moves to another visited position
// brings its own screen along.
void AppShell::placeScreens(int shown)
{
    std::vector<QWidget*> wanted;
    std::set<QString> used;
    for (std::size_t i = 0; i < m_tabs.size(); ++i) {
        const ShellTab& tab = m_tabs[i];
        if (m_visitedIndices.count(int(i))) {
            QPointer<QWidget>& screen = m_screens[tab.key];
            // The entry is null for a tab not yet built, and also for one whose screen has been
            // destroyed since; either way a new screen is made.
            if (!screen)
                screen = tab.screen();
            used.insert(tab.key);
            wanted.push_back(screen);
        } else {
            QWidget* present = int(i) < m_tabArea->count() ? m_tabArea->widget(int(i)) : nullptr;
            // A placeholder already at this position is reused, so repeated rebuilds do not
            // replace it.
            wanted.push_back(present && present->objectName() == placeholderName ? present : makePlaceholder());
        }
    }

    // Only slots that changed are touched, so a shown screen keeps its focus and state.
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        // Example: the pages are A, p1, p2 and tab 1 is visited for the first time, so A, B, p2
        // are wanted. Slot 0 matches; B goes in at 1, giving A, B, p1, p2; p2 is taken out and put
        // in at 2, giving A, B, p2, p1. The loop below then removes p1. Slots before i are final,
        // so a wanted page found elsewhere lies further back.
        if (m_tabArea->widget(int(i)) == wanted[i])
            continue;
        if (m_tabArea->indexOf(wanted[i]) >= 0)
            m_tabArea->removeWidget(wanted[i]);
        m_tabArea->insertWidget(int(i), wanted[i]);
    }
    // What is left behind the wanted slots belongs to tabs that are gone.
    while (m_tabArea->count() > int(wanted.size())) {
        QWidget* gone = m_tabArea->widget(m_tabArea->count() - 1);
        m_tabArea->removeWidget(gone);
        // removeWidget only takes the page out of the stack and does not delete it, so it is
        // deleted here.
        gone->deleteLater();
    }
    // Forgets the screens of tabs not used in this pass, so a tab that comes back gets a new
    // screen.
    for (auto it = m_screens.begin(); it != m_screens.end();)
        it = used.count(it->first) ? std::next(it) : m_screens.erase(it);
    m_tabArea->setCurrentIndex(shown);
}

// Rebuilds the navigation and the layout around the same tab area, whose pages are left untouched.
// Focus is carried over by object name, so a control without a name, or with a different one in
// the new navigation, loses it.
void AppShell::placeChrome(int shown)
{
    // Keyboard focus in the navigation moves to its counterpart in the new one.
    QString focused;
    QWidget* focus = QApplication::focusWidget();
    for (const QPointer<QWidget>& old : m_chrome) {
        if (old && focus && old->isAncestorOf(focus))
            focused = focus->objectName();
    }
    // Safe to delete at once: its clicks reach the shell queued, after the click has ended.
    for (const QPointer<QWidget>& old : m_chrome)
        delete old.data();
    m_chrome.clear();
    // Deleting a layout item does not delete its widget, so m_tabArea survives and is added again
    // below.
    while (QLayoutItem* item = m_layout->takeAt(0))
        delete item;

    // Stored here so that resizeEvent compares later widths with the class the navigation was
    // really built for.
    m_layoutClass = widthClassOf(width());
    switch (m_layoutClass) {
    case WidthClass::desktop: {
        const AuthSession& session = m_services.authSession();
        const BrandingProvider& branding = m_services.brandingProvider();
        const QString userName = shownUserName(session.displayName());
        const SidebarContent content{branding.appName(), branding.appTagline(), userName,
                                     avatarLetter(userName),  roleLabel(session),     m_pendingCount};
        auto* sidebar = new ShellSidebar(m_tabs, shown, content, this);
        connect(sidebar, &ShellSidebar::tabSelected, this, &AppShell::onTabSelected, Qt::QueuedConnection);
        connect(sidebar, &ShellSidebar::outboxRequested, this, [this] { detach(openOutbox()); }, Qt::QueuedConnection);
        connect(sidebar, &ShellSidebar::logoutRequested, this, [this] { detach(logout()); }, Qt::QueuedConnection);
        // The order in m_chrome is the order in the layout and also the order in which Tab visits
        // the parts.
        m_chrome = {sidebar, makeDivider()};
        break;
    }
    case WidthClass::tablet: {
        auto* rail = new ShellRail(m_tabs, shown, this);
        connect(rail, &ShellRail::tabSelected, this, &AppShell::onTabSelected, Qt::QueuedConnection);
        m_chrome = {rail, makeDivider()};
        break;
    }
    case WidthClass::mobile: {
        auto* bar = new ShellBottomBar(m_tabs, shown, this);
        connect(bar, &ShellBottomBar::tabSelected, this, &AppShell::onTabSelected, Qt::QueuedConnection);
        // The shadow comes first because the mobile layout runs downwards: tab area, shadow, bar.
        m_chrome = {new UpwardShadow(this), bar};
        break;
    }
    }

    const bool mobile = m_layoutClass == WidthClass::mobile;
    m_layout->setDirection(mobile ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    // The tab area goes above the navigation on mobile and to its right otherwise. Its stretch of
    // 1 gives it the space the navigation leaves.
    if (mobile)
        m_layout->addWidget(m_tabArea, 1);
    for (const QPointer<QWidget>& part : m_chrome)
        m_layout->addWidget(part);
    if (!mobile)
        m_layout->addWidget(m_tabArea, 1);

    if (!focused.isEmpty()) {
        for (const QPointer<QWidget>& part : m_chrome) {
            if (auto* counterpart = part->findChild<QWidget*>(focused)) {
                counterpart->setFocus(Qt::TabFocusReason);
                break;
            }
        }
    }
}

void AppShell::selectReportsTab()
{
    // Looked up when the action runs, because the position depends on the current tabs. Without a
    // reports tab the index is negative and the selection stays as it is.
    const int index = indexOfTab(m_tabs, QString::fromLatin1(ShellTabKey::reports));
    if (index >= 0)
        onTabSelected(index);
}

QCoro::Task<> AppShell::openOutbox()
{
    Navigator* navigator = Navigator::root();
    if (!navigator)
        co_return;
    QPointer<AppShell> self(this);
    co_await navigator->push(new OutboxScreen(m_services));
    // The shell may have gone while the outbox was open. If it is still there, the count is read
    // again, since the outbox may have changed.
    if (!self || !Navigator::stillOpen(self))
        co_return;
    co_await refreshSyncCount();
}

QCoro::Task<> AppShell::logout()
{
    // The shell converts to a QPointer here, so the sign-out can tell whether the shell still
    // exists when it resumes.
    return m_services.routes().signOutToLogin(this);
}

}  // namespace trovel
