#pragma once

#include "core/widgets/shell_tab.h"

#include <vector>

namespace trovel {

class AppServices;

namespace PlatformSection {
inline constexpr int tenants = 0;
inline constexpr int auditLog = 1;
inline constexpr int errorLog = 2;
inline constexpr int plans = 3;
inline constexpr int cloudUsage = 4;
inline constexpr int settings = 5;
}  // namespace PlatformSection

// The console's six sections in their order, each with the screen it builds.
std::vector<ShellTab> platformSections(AppServices& services);

}  // namespace trovel
