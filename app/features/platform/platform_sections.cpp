/*
 * Builds the console's tabs in two passes. The first turns each row of a constant table into a tab
 * with its texts and colours but no screen; the second gives each tab its screen maker, found by
 * its PlatformSection index. The makers keep a reference to the services, which must outlive them.
 */
#include "features/platform/platform_sections.h"

#include "core/services/app_services.h"
#include "core/widgets/box_decoration.h"
#include "features/platform/cloud_usage_screen.h"
#include "features/platform/platform_audit_log_screen.h"
#include "features/platform/platform_error_log_screen.h"
#include "features/platform/platform_settings_screen.h"
#include "features/platform/subscription_plans_screen.h"
#include "features/platform/tenant_list_screen.h"

namespace trovel {

namespace {

struct SectionLook {
    const char* label;
    const char* icon;
    QRgb accent;
    QRgb gradientFrom;
    QRgb gradientTo;
};

// The row number is the section's PlatformSection value: "Plans" is row 3, and plans is 3. Moving
// a row alone would pair its label with another section's screen, and removing one would leave
// settings, 5, past the end of the list.
const SectionLook looks[] = {
    {"Tenants", "storefront", 0xFF0D9488, 0xFF0D9488, 0xFF059669},
    {"Audit Log", "history", 0xFF4F46E5, 0xFF4F46E5, 0xFF2563EB},
    {"Error Log", "bug_report", 0xFFE11D48, 0xFFE11D48, 0xFFBE123C},
    {"Plans", "workspace_premium", 0xFFD97706, 0xFF0D9488, 0xFF059669},
    {"Cloud Usage", "monitor_heart", 0xFF4F46E5, 0xFF7C3AED, 0xFF9333EA},
    {"Settings", "settings", 0xFF0284C7, 0xFF0284C7, 0xFF06B6D4},
};

}  // namespace

std::vector<ShellTab> platformSections(AppServices& services)
{
    std::vector<ShellTab> sections;
    for (const SectionLook& look : looks) {
        const QString label = QString::fromLatin1(look.label);
        // The font has one form of each glyph; the layouts tell a selected one by its colour.
        const QString icon = QString::fromLatin1(look.icon);
        sections.push_back({nullptr, icon, icon, label,
                            QColor::fromRgba(look.accent),
                            diagonalGradient(QColor::fromRgba(look.gradientFrom), QColor::fromRgba(look.gradientTo)),
                            label});
    }
    // Nothing is built here; each call of a maker creates a new screen without a parent.
    sections[PlatformSection::tenants].screen = [&services] { return new TenantListScreen(services); };
    sections[PlatformSection::auditLog].screen = [&services] { return new PlatformAuditLogScreen(services); };
    sections[PlatformSection::errorLog].screen = [&services] { return new PlatformErrorLogScreen(services); };
    sections[PlatformSection::plans].screen = [&services] { return new SubscriptionPlansScreen(services); };
    sections[PlatformSection::cloudUsage].screen = [&services] { return new CloudUsageScreen(services); };
    sections[PlatformSection::settings].screen = [&services] { return new PlatformSettingsScreen(services); };
    return sections;
}

}  // namespace trovel
