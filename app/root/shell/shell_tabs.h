#pragma once

#include "core/widgets/shell_tab.h"

#include <functional>
#include <vector>

namespace trovel {

class AppServices;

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
