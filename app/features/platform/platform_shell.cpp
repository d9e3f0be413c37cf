/*
 * Keeps the console's sections alive in one stacked widget and builds the navigation around it
 * anew whenever the selection, the width class, the platform client or the branding changes. Each
 * of these paths ends in placeChrome(), which takes the stack out of the old chrome, deletes that
 * chrome, builds the wide or narrow one from the current state and puts the stack inside it.
 * Clicks in the chrome come back through queued connections to selectSection() or logout(). After
 * its wait, logout() goes on only if the shell still exists and is the route on top.
 */
#include "features/platform/platform_shell.h"

#include "core/async/detach.h"
#include "core/layout/responsive_context.h"
#include "core/services/app_services.h"
#include "core/services/branding_provider.h"
#include "core/theme/app_colors.h"
#include "core/ui/message_bar_host.h"
#include "core/ui/navigator.h"
#include "core/ui/region_tab_order.h"
#include "core/widgets/shell_bottom_bar.h"
#include "core/widgets/shell_look.h"
#include "features/platform/platform_api_client.h"
#include "features/platform/platform_login_screen.h"
#include "features/platform/platform_logout_button.h"
#include "features/platform/platform_sections.h"
#include "features/platform/platform_sidebar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace trovel {

namespace {

using ShellLook::css;

constexpr int barHeight = 64;
const QColor pillText = QColor::fromRgba(0xFF3730A3);

// The single test for wide or narrow. resizeEvent() compares its result with m_wide and
// placeChrome() stores it there, so both must go through this function or the shell could rebuild
// on every resize.
bool isWideWidth(int width)
{
    return widthClassOf(width) == WidthClass::desktop;
}

// A white bar of the bar height, with a border on the given edge.
QFrame* whiteBar(const QString& key, const char* borderEdge)
{
    auto* bar = new QFrame;
    bar->setObjectName(key);
    bar->setFixedHeight(barHeight);
    // The selector names the bar itself, so the border and background don't spread to the labels
    // placed inside it.
    bar->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border: none; border-%3: 1px solid %4; }")
                           .arg(key, css(AppColors::surface), QLatin1String(borderEdge), css(AppColors::border)));
    return bar;
}

QLabel* sectionTitle(const QString& label)
{
    auto* title = new QLabel(label);
    title->setObjectName(QStringLiteral("platform_section_title"));
    title->setStyleSheet(QStringLiteral("color: %1; font-size: 18px; font-weight: 600;").arg(css(AppColors::mainText)));
    return title;
}

}  // namespace

// The stack must hold its sections before the first placeChrome(), which selects one and reads its
// label. The value m_wide gets here is provisional, as placeChrome() works it out again.
PlatformShell::PlatformShell(AppServices& services, QWidget* parent)
    : QWidget(parent)
    , m_services(services)
    , m_sections(platformSections(services))
    , m_wide(isWideWidth(width()))
    , m_layout(new QVBoxLayout(this))
    , m_stack(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("platform_shell"));
    // A QWidget subclass doesn't paint a style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QWidget#platform_shell { background: %1; }").arg(css(AppColors::background)));
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_stack->setObjectName(QStringLiteral("platform_sections"));
    // Bars float over the section shown, never over the navigation and its logout.
    showMessageBarsOver(m_stack);
    // Section i lands at stack index i. section(), selectSection() and the navigation use one
    // index for both m_sections and the stack, so nothing else may be inserted here.
    for (const ShellTab& section : m_sections)
        m_stack->addWidget(section.screen());
    // The chrome copies the administrator's name and the app name into its labels when it is
    // built, so a change of either is shown by building it again.
    connect(&services.platformApiClient(), &PlatformApiClient::changed, this, [this] { placeChrome(); });
    connect(&services.brandingProvider(), &BrandingProvider::changed, this, [this] { placeChrome(); });
    placeChrome();
}

// Gives null for an index outside the stack, as QStackedWidget does.
QWidget* PlatformShell::section(int index) const
{
    return m_stack->widget(index);
}

void PlatformShell::selectSection(int index)
{
    // This check is what keeps m_currentIndex a valid index into m_sections, which the title code
    // relies on without checking again.
    if (index == m_currentIndex || index < 0 || index >= int(m_sections.size()))
        return;
    // The old index has to be saved before it is overwritten. Going from section 0 to 2 calls
    // placeChrome(0), and the sidebar slides its highlight from 0 to 2; the narrow layout ignores
    // the value.
    const int previous = m_currentIndex;
    m_currentIndex = index;
    placeChrome(previous);
}

bool PlatformShell::focusNextPrevChild(bool next)
{
    // The stack comes first in the list although it sits inside the chrome. When neither region
    // takes the focus, Qt's own order decides.
    return focusNextInRegions({m_stack, m_chrome.data()}, next) || QWidget::focusNextPrevChild(next);
}

void PlatformShell::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Only crossing the boundary rebuilds. With the limit at 1100, going from 1300 to 1200 leaves
    // the chrome alone, while going from 1200 to 1000 replaces it.
    if (isWideWidth(event->size().width()) != m_wide)
        placeChrome();
}

// The order matters: the stack leaves the old chrome before that is deleted, and m_wide is set
// before the new chrome is chosen. On the first call m_chrome is null and the delete does nothing.
// Calls without an argument pass -1, which stands for no previous section.
void PlatformShell::placeChrome(int slideFrom)
{
    m_stack->setParent(this);  // out of the chrome that goes, with every section as it is
    m_stack->setCurrentIndex(m_currentIndex);
    // Safe to delete at once: the clicks that lead here reach the shell queued.
    delete m_chrome.data();
    m_wide = isWideWidth(width());
    m_chrome = m_wide ? wideChrome(slideFrom) : narrowChrome();
    m_layout->addWidget(m_chrome);
    // setParent() hides a widget, so without this the stack would stay invisible in its new
    // chrome.
    m_stack->show();
}

QWidget* PlatformShell::wideChrome(int slideFrom)
{
    auto* chrome = new QWidget;
    auto* row = new QHBoxLayout(chrome);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    auto* sidebar = new PlatformSidebar(m_sections, m_currentIndex, slideFrom,
                                        shownAdminName(m_services.platformApiClient().displayName()));
    // Queued because selectSection() deletes this sidebar; a direct call would destroy the sender
    // while it is still emitting.
    connect(sidebar, &PlatformSidebar::sectionSelected, this, &PlatformShell::selectSection, Qt::QueuedConnection);
    connect(sidebar, &PlatformSidebar::logoutRequested, this, [this] { detach(logout()); }, Qt::QueuedConnection);
    row->addWidget(sidebar);

    auto* rule = new QWidget;
    rule->setObjectName(QStringLiteral("platform_divider"));
    rule->setFixedWidth(1);
    rule->setAttribute(Qt::WA_StyledBackground);
    rule->setStyleSheet(QStringLiteral("background: %1;").arg(css(AppColors::border)));
    row->addWidget(rule);

    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    column->addWidget(topBar());
    // Adding the stack makes the chrome its parent, which is why placeChrome() must take it out
    // before the next delete.
    column->addWidget(m_stack, 1);
    row->addLayout(column, 1);
    return chrome;
}

QWidget* PlatformShell::topBar()
{
    QFrame* bar = whiteBar(QStringLiteral("platform_top_bar"), "bottom");
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(24, 0, 24, 0);
    row->addWidget(sectionTitle(m_sections[std::size_t(m_currentIndex)].label));
    row->addStretch(1);
    const QString pillTextValue = m_services.brandingProvider().appName() + QStringLiteral(" — Super Admin");
    auto* pill = new QLabel(pillTextValue);
    pill->setObjectName(QStringLiteral("platform_app_pill"));
    // The app name comes from the branding, so any markup in it is shown as typed and not
    // rendered.
    pill->setTextFormat(Qt::PlainText);
    pill->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 14px; padding: 6px 14px;"
                                       " font-size: 12px; font-weight: 600;")
                            .arg(css(AppColors::secondaryContainer), css(pillText)));
    row->addWidget(pill);
    return bar;
}

QWidget* PlatformShell::narrowChrome()
{
    auto* chrome = new QWidget;
    auto* column = new QVBoxLayout(chrome);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    QFrame* appBar = whiteBar(QStringLiteral("platform_app_bar"), "bottom");
    auto* row = new QHBoxLayout(appBar);
    row->setContentsMargins(16, 0, 8, 0);
    row->addWidget(sectionTitle(m_sections[std::size_t(m_currentIndex)].label));
    row->addStretch(1);
    auto* logout = new PlatformLogoutButton;
    // The local button hides the method of the same name, hence the explicit this.
    connect(logout, &QToolButton::clicked, this, [this] { detach(this->logout()); }, Qt::QueuedConnection);
    row->addWidget(logout);
    column->addWidget(appBar);

    column->addWidget(m_stack, 1);

    auto* bottomBar = new ShellBottomBar(m_sections, m_currentIndex);
    connect(bottomBar, &ShellBottomBar::tabSelected, this, &PlatformShell::selectSection, Qt::QueuedConnection);
    column->addWidget(bottomBar);
    return chrome;
}

QCoro::Task<> PlatformShell::logout()
{
    // The shell can be destroyed during the wait. The guard tells afterwards, and the services are
    // held in a local reference so that nothing is read through a dead shell.
    QPointer<PlatformShell> self(this);
    AppServices& services = m_services;
    co_await services.platformApiClient().logout();
    // Only a shell that is a route of its own leads anywhere; the gate's own shell has given way
    // to the shop's screens by now. A route goes back to the first screen, the gate where the
    // shop's login and the console are chosen; a shell with nothing under it opens the console
    // login.
    Navigator* navigator = Navigator::root();
    if (!self || !Navigator::stillOpen(self) || !navigator || navigator->current() != self)
        co_return;
    if (navigator->canPop())
        navigator->popToFirst();
    else
        navigator->pushAndRemoveAll(new PlatformLoginScreen(services));
}

}  // namespace trovel
