#pragma once

#include <QColor>
#include <QLinearGradient>
#include <QString>

#include <functional>
#include <vector>

class QWidget;

namespace trovel {

class AppServices;

// One tab of the shop shell.
struct ShellTab {
    std::function<QWidget*()> screen;  // builds the tab's screen; run on the tab's first selection
    QString icon;                      // Material icon names
    QString selectedIcon;
    QString label;
    QColor color;
    QLinearGradient gradient;  // top left to bottom right
    // Names the tab's screen across rebuilds, where a permission change may shift positions.
    QString key;
};

namespace ShellTabKey {
inline constexpr char home[] = "home";
inline constexpr char counter[] = "counter";
inline constexpr char customers[] = "customers";
inline constexpr char suppliers[] = "suppliers";
inline constexpr char reports[] = "reports";
}  // namespace ShellTabKey

// The tabs in their order: Home, Counter, Customers, then Suppliers and Reports when allowed.
// The home dashboard gets openCounter, and openReports only when the Reports tab is there.
std::vector<ShellTab> shellTabs(AppServices& services, bool withSuppliers, bool withReports,
                                std::function<void()> openCounter, std::function<void()> openReports);

// The position of the tab with this key, or -1.
int indexOfTab(const std::vector<ShellTab>& tabs, const QString& key);

}  // namespace trovel
