/*
 * Turns a fixed table of looks into the list of tabs that the shell's navigation shows. Each tab
 * pairs its texts, icon and colours with a factory that creates its screen when called, so
 * building the list creates no screens. Two flags decide whether the optional tabs are present,
 * which means that a tab's position can change while its key does not. Code that wants a
 * particular tab finds its position with indexOfTab.
 */
#include "root/shell/shell_tabs.h"

#include "core/widgets/box_decoration.h"
#include "features/customers/customer_list_screen.h"
#include "features/dashboard/home_dashboard_screen.h"
#include "features/pos/product_search_screen.h"
#include "features/reports/reports_screen.h"
#include "features/supplier/supplier_list_screen.h"

namespace trovel {

namespace {

// Holds only literals and plain numbers so that the tables can be constexpr; makeTab turns them
// into Qt types. The colours are 0xAARRGGBB, with the alpha written out because fromRgba uses it.
struct TabLook {
    const char* key;
    const char* label;
    const char* icon;
    QRgb color;
    QRgb gradientFrom;
    QRgb gradientTo;
};

// The installed Material Icons font holds a single (filled) form of each of these glyphs, so a
// tab's outlined and selected icons name the same glyph; the layouts tell them apart by colour.
constexpr TabLook homeLook{ShellTabKey::home, "Home", "dashboard", 0xFF0D9488, 0xFF0D9488, 0xFF059669};
constexpr TabLook counterLook{ShellTabKey::counter, "Counter", "point_of_sale", 0xFF4F46E5, 0xFF4F46E5, 0xFF2563EB};
constexpr TabLook customersLook{ShellTabKey::customers, "Customers", "account_balance_wallet", 0xFF0284C7, 0xFF0284C7,
                                0xFF06B6D4};
// Here the gradient starts from a lighter shade than the tab's own colour; in the other looks the
// two are equal.
constexpr TabLook suppliersLook{ShellTabKey::suppliers, "Suppliers", "local_shipping", 0xFFD97706, 0xFFF59E0B,
                                0xFFEA580C};
constexpr TabLook reportsLook{ShellTabKey::reports, "Reports", "analytics", 0xFFE11D48, 0xFFE11D48, 0xFFBE123C};

// The icon is passed twice, once for each of the tab's two icon states.
ShellTab makeTab(const TabLook& look, std::function<QWidget*()> screen)
{
    const QString icon = QString::fromLatin1(look.icon);
    return ShellTab{std::move(screen),
                    icon,
                    icon,
                    QString::fromLatin1(look.label),
                    QColor::fromRgba(look.color),
                    diagonalGradient(QColor::fromRgba(look.gradientFrom), QColor::fromRgba(look.gradientTo)),
                    QString::fromLatin1(look.key)};
}

// The factory keeps a reference to the services, so they must outlive the tabs. Each call makes a
// new screen, which belongs to the caller.
template <class Screen>
std::function<QWidget*()> build(AppServices& services)
{
    return [&services] { return new Screen(services); };
}

}  // namespace

std::vector<ShellTab> shellTabs(AppServices& services, bool withSuppliers, bool withReports,
                                std::function<void()> openCounter, std::function<void()> openReports)
{
    // An empty function tells the dashboard that there is no Reports tab to open. This must happen
    // before the lambda below copies openReports.
    if (!withReports)
        openReports = nullptr;
    std::vector<ShellTab> tabs;
    tabs.push_back(makeTab(homeLook, [&services, openCounter, openReports] {
        return new HomeDashboardScreen(services, openCounter, openReports);
    }));
    tabs.push_back(makeTab(counterLook, build<ProductSearchScreen>(services)));
    tabs.push_back(makeTab(customersLook, build<CustomerListScreen>(services)));
    // Without Suppliers, Reports moves from position 4 to 3, so positions must not be hard-coded.
    if (withSuppliers)
        tabs.push_back(makeTab(suppliersLook, build<SupplierListScreen>(services)));
    if (withReports)
        tabs.push_back(makeTab(reportsLook, build<ReportsScreen>(services)));
    return tabs;
}

int indexOfTab(const std::vector<ShellTab>& tabs, const QString& key)
{
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        if (tabs[i].key == key)
            return int(i);
    }
    return -1;
}

}  // namespace trovel
