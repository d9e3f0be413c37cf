/*
 * Lays out the title bar and four tabs, and builds a report page when its tab is first shown. The
 * tabs start as empty holders; showTab fills a holder once, and the new page starts its own first
 * load. Later visits find the page made and leave it as it is, so fresh data comes from
 * reloadShown, which the refresh button and the shortcut both call.
 */
#include "features/reports/reports_screen.h"

#include "core/async/detach.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/widgets/icon_font.h"
#include "core/widgets/screen_title_bar.h"
#include "features/reports/report_list_tabs.h"
#include "features/reports/sales_summary_tab.h"

#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace trovel {

namespace {

struct ReportTabLook {
    const char* key;
    const char* label;
    const char* icon;
};

// The order fixes the tab indexes. The switch in showTab and the range in listTab rely on it, so a
// moved or added entry needs changes there too.
constexpr std::array<ReportTabLook, 4> reportTabs{{{"tab_sales", "Sales", "trending_up"},
                                                   {"tab_stock", "Stock", "inventory_2"},
                                                   {"tab_balances", "Balances", "account_balance_wallet"},
                                                   {"tab_eod", "EOD History", "point_of_sale"}}};

}  // namespace

ReportsScreen::ReportsScreen(AppServices& services, QWidget* parent) : QWidget(parent), m_services(services)
{
    AppTheme::fillBackground(this);
    auto* title = new ScreenTitleBar(QStringLiteral("Reports & Analytics"), this);
    QToolButton* refresh =
        title->addAction(QStringLiteral("refresh"), QStringLiteral("Refresh"), QStringLiteral("reports_refresh_button"));
    connect(refresh, &QToolButton::clicked, this, &ReportsScreen::reloadShown);
    connect(new QShortcut(QKeySequence::Refresh, this), &QShortcut::activated, this, &ReportsScreen::reloadShown);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("reports_tabs"));
    m_tabs->setDocumentMode(true);
    m_tabs->tabBar()->setUsesScrollButtons(true);
    m_tabs->tabBar()->setExpanding(false);
    for (const ReportTabLook& look : reportTabs) {
        // The holder gives the tab a widget to own before the page exists, so adding the tab
        // triggers no load.
        auto* holder = new QWidget(m_tabs);
        auto* holderLayout = new QVBoxLayout(holder);
        holderLayout->setContentsMargins(0, 0, 0, 0);
        const int index = m_tabs->addTab(holder, IconFont::icon(QLatin1String(look.icon), AppColors::primary, 18),
                                         QLatin1String(look.label));
        // The key is kept as tab data, apart from the visible label.
        m_tabs->tabBar()->setTabData(index, QLatin1String(look.key));
    }
    // Connected after the loop, because adding the first tab to an empty QTabWidget already makes
    // it current and emits the signal. The first page is therefore made by the explicit showTab(0)
    // at the end.
    connect(m_tabs, &QTabWidget::currentChanged, this, &ReportsScreen::showTab);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(title);
    layout->addWidget(m_tabs, 1);
    showTab(0);
}

ReportListTab* ReportsScreen::listTab(int tab) const
{
    // Tabs 1 to 3 map to slots 0 to 2. Tab 0, which is no list page, and an index of -1 give null.
    return tab >= 1 && tab <= 3 ? m_lists[static_cast<std::size_t>(tab - 1)] : nullptr;
}

void ReportsScreen::showTab(int index)
{
    QWidget* holder = m_tabs->widget(index);
    // A page that exists is kept, with its loaded data. An index without a tab has no holder and
    // is ignored, which also keeps it from reaching the default branch below.
    const bool made = index == 0 ? m_sales != nullptr : listTab(index) != nullptr;
    if (!holder || made)
        return;
    QWidget* page = nullptr;
    switch (index) {
    case 0:
        page = m_sales = new SalesSummaryTab(m_services, holder);
        break;
    case 1:
        page = m_lists[0] = new StockOnHandTab(m_services, holder);
        break;
    case 2:
        page = m_lists[1] = new CustomerBalancesTab(m_services, holder);
        break;
    default:
        page = m_lists[2] = new EodHistoryTab(m_services, holder);
        break;
    }
    holder->layout()->addWidget(page);
}

void ReportsScreen::reloadShown()
{
    // Only the current tab is loaded again; the other pages keep what they have. A page that is
    // not made yet is skipped.
    const int index = m_tabs->currentIndex();
    if (index == 0 && m_sales)
        detach(m_sales->load());
    else if (ReportListTab* list = listTab(index))
        detach(list->load());
}

}  // namespace trovel
