/*
 * Builds the lists of tiles for the two home grids, pairing each tile's texts, colours and key
 * with the function a tap runs. A tile that names a permission is added only if the session holds
 * it at that moment, so a change of session needs a new list. The tap functions made here keep a
 * reference to the services, which must outlive the lists. The two tiles whose subtitle carries a
 * count have their keys and wording functions in the header, so a caller can find and reword them
 * without building the list again.
 */
#include "features/dashboard/home_tiles.h"

#include "core/async/detach.h"
#include "core/services/app_services.h"
#include "core/session/auth_session.h"
#include "core/ui/navigator.h"
#include "core/ui/routes.h"
#include "features/dashboard/analytics_dashboard_screen.h"

namespace trovel {

namespace {

// Pushes a screen made on the tap, so each visit starts afresh; its result is not used.
template <class Screen>
std::function<void()> opens(AppServices& services)
{
    // The lambda runs long after this function has returned; it holds the services by reference,
    // not a copy.
    return [&services] { detach(Navigator::pushOnRoot(new Screen(services))); };
}

// The same for another feature's screen, made by the route.
std::function<void()> opens(AppServices& services, QWidget* (Routes::*route)())
{
    // The route is a member function pointer, so one helper serves each screen that Routes makes
    // without arguments. The parentheses around the .* expression are needed because a call binds
    // tighter than .* does. Routes is asked at each tap, not when the tile is built.
    return [&services, route] { detach(Navigator::pushOnRoot((services.routes().*route)())); };
}

// What a tile needs besides its texts and tap: its look, and the permission it asks for.
struct TileLook {
    // The struct only points at its texts and never owns them. The string literals passed below
    // last for the whole program; a pointer into a temporary QString would not.
    const char* title;
    const char* subtitle;
    const char* icon;
    // Written as 0xRRGGBB without an alpha byte. itemOf reads it with QColor::fromRgb, which
    // ignores alpha and gives an opaque colour; fromRgba would take the missing byte as 0, fully
    // transparent.
    QRgb from;
    QRgb to;
    const char* key;
    const char* permission;  // none: every user
};

// Title and subtitle are decoded as UTF-8 and may hold any character; the icon name and key go
// through Latin-1, so keep those to plain ASCII.
ActionItem itemOf(const TileLook& look, std::function<void()> onTap)
{
    return {QString::fromUtf8(look.title), QString::fromUtf8(look.subtitle), QString::fromLatin1(look.icon),
            QColor::fromRgb(look.from), QColor::fromRgb(look.to), QString::fromLatin1(look.key), std::move(onTap)};
}

// A tile the user may not open is left out without a gap, so the order of the calls is the order
// of the tiles that remain.
void addIfHeld(std::vector<ActionItem>& items, const AuthSession& session, const TileLook& look,
               std::function<void()> onTap)
{
    // The null test comes first, so the session is not asked about a tile that needs no
    // permission.
    if (!look.permission || session.hasPermission(QString::fromLatin1(look.permission)))
        items.push_back(itemOf(look, std::move(onTap)));
}

}  // namespace

// Only zero gives the general text; a count of 3 reads "3 need attention".
QString stockTileSubtitle(int needAttention)
{
    return needAttention == 0 ? QStringLiteral("Real-time stock & reorder")
                              : QString::number(needAttention) + QStringLiteral(" need attention");
}

// Zero is written out as well, as "0 pending sync".
QString outboxTileSubtitle(int pendingSales)
{
    return QString::number(pendingSales) + QStringLiteral(" pending sync");
}

std::vector<ActionItem> quickActionItems(AppServices& services, int pendingSales, int needAttention,
                                         const std::function<void()>& onOpenCounter,
                                         const std::function<void()>& onOpenReports)
{
    const AuthSession& session = services.authSession();
    std::vector<ActionItem> items;
    // The caller's action is used as it is, with no route to fall back on: an empty onOpenCounter
    // gives a tile without a tap.
    addIfHeld(items, session,
              {"New Bill / POS", "Search, scan & checkout", "point_of_sale", 0x0D9488, 0x059669, "open_counter_tile",
               nullptr},
              onOpenCounter);
    addIfHeld(items, session,
              {"Customer Ledger", "Customers & receipts", "people", 0x4F46E5, 0x7C3AED, "open_customer_ledger_tile",
               nullptr},
              opens(services, &Routes::customerList));
    // Pushed directly rather than through addIfHeld, which guarantees that items.back() below is
    // this tile. If the push could be skipped, the count would overwrite the subtitle of the tile
    // before it.
    items.push_back(itemOf({"Stock Management", "", "inventory", 0xD97706, 0xEA580C, stockTileKey, nullptr},
                           opens(services, &Routes::stockManagement)));
    // The subtitle is built at run time, so it cannot travel through the const char* of TileLook
    // and is set on the finished item.
    items.back().subtitle = stockTileSubtitle(needAttention);
    addIfHeld(items, session,
              {"Receive Stock", "GRN & tare inward", "local_shipping", 0x0284C7, 0x2563EB, "open_receive_stock_tile",
               "grn.post"},
              opens(services, &Routes::goodsIn));
    addIfHeld(items, session,
              {"Suppliers", "Payables & invoices", "store", 0x7C3AED, 0xC026D3, "open_suppliers_tile",
               "supplier.manage"},
              opens(services, &Routes::supplierList));
    addIfHeld(items, session,
              {"Cash Drawer EOD", "Reconciliation & float", "account_balance_wallet", 0x059669, 0x16A34A,
               "open_cash_drawer_tile", "cash.eod_close"},
              opens(services, &Routes::endOfDay));
    // The permission alone decides whether the tile appears. An empty onOpenReports only changes
    // the tap, which then pushes the reports route.
    addIfHeld(items, session,
              {"Analytics & Reports", "Sales, stock & balances", "bar_chart", 0x2563EB, 0x4F46E5, "open_reports_tile",
               "report.view"},
              onOpenReports ? onOpenReports : opens(services, &Routes::reports));
    // Uses the template overload, which constructs the screen here instead of asking Routes for
    // it.
    addIfHeld(items, session,
              {"Business Insights", "Trends, top sellers & more", "insights", 0xE11D48, 0xDB2777,
               "open_business_insights_tile", "report.view"},
              opens<AnalyticsDashboardScreen>(services));
    // The same pattern as the stock tile: an unconditional push, then the count written into the
    // last item.
    items.push_back(itemOf({"Offline Outbox", "", "cloud_sync", 0x475569, 0x64748B, outboxTileKey, nullptr},
                           opens(services, &Routes::outbox)));
    items.back().subtitle = outboxTileSubtitle(pendingSales);
    addIfHeld(items, session,
              {"Pair New Device", "Generate pairing code", "qr_code_2", 0x0F766E, 0x0D9488, "open_pairing_code_tile",
               "device.manage"},
              opens(services, &Routes::pairingCode));
    return items;
}

// Each tile here names a permission, so a user who holds none of them gets an empty list and the
// caller must cope with that. One permission can open several tiles: product.manage brings the
// first four.
std::vector<ActionItem> manageActionItems(AppServices& services)
{
    const AuthSession& session = services.authSession();
    std::vector<ActionItem> items;
    addIfHeld(items, session,
              {"Products", "Catalog & pricing", "inventory_2", 0x0D9488, 0x0284C7, "open_products_tile",
               "product.manage"},
              opens(services, &Routes::productList));
    addIfHeld(items, session,
              {"Categories & Brands", "Product lookups", "category", 0x4F46E5, 0x2563EB,
               "open_categories_brands_tile", "product.manage"},
              opens(services, &Routes::masterData));
    addIfHeld(items, session,
              {"Locations", "Shops, godowns & warehouses", "warehouse", 0x0284C7, 0x0891B2, "open_locations_tile",
               "product.manage"},
              opens(services, &Routes::locations));
    addIfHeld(items, session,
              {"Tax Profiles", "GST rates & inclusive pricing", "percent", 0xD97706, 0xCA8A04, "open_tax_profiles_tile",
               "product.manage"},
              opens(services, &Routes::taxProfiles));
    addIfHeld(items, session,
              {"Stock Counts", "Physical audit", "fact_check", 0x059669, 0x0D9488, "open_stock_counts_tile",
               "stock.count"},
              opens(services, &Routes::stockCountHistory));
    addIfHeld(items, session,
              {"Invoice History", "Past sales & reprint", "receipt_long", 0x2563EB, 0x0284C7,
               "open_invoice_history_tile", "pos.sell"},
              opens(services, &Routes::invoiceHistory));
    addIfHeld(items, session,
              {"GRN History", "Past goods receipts", "history", 0x0284C7, 0x4F46E5, "open_grn_history_tile",
               "grn.post"},
              opens(services, &Routes::grnHistory));
    addIfHeld(items, session,
              {"Sales Return", "Look up & refund", "assignment_return", 0xE11D48, 0xF43F5E, "open_sales_return_tile",
               "return.create"},
              opens(services, &Routes::salesReturn));
    addIfHeld(items, session,
              {"Contra / Buy-Back", "Farmer barter credit", "swap_horiz", 0x65A30D, 0x059669, "open_contra_tile",
               "contra.approve"},
              opens(services, &Routes::contra));
    addIfHeld(items, session,
              {"Staff", "Accounts & roles", "badge", 0x7C3AED, 0x4F46E5, "open_staff_tile", "user.manage"},
              opens(services, &Routes::staffList));
    addIfHeld(items, session,
              {"Manage Devices", "Terminals & revoke", "devices", 0x475569, 0x0F766E, "open_device_management_tile",
               "device.manage"},
              opens(services, &Routes::deviceManagement));
    // This tile and the two after it share tenant.admin, so they appear or vanish together.
    addIfHeld(items, session,
              {"Financial Years", "Document numbering", "calendar_month", 0x0891B2, 0x2563EB,
               "open_financial_years_tile", "tenant.admin"},
              opens(services, &Routes::docSeries));
    addIfHeld(items, session,
              {"Audit Log", "Overrides & history", "manage_search", 0x64748B, 0x334155, "open_audit_log_tile",
               "tenant.admin"},
              opens(services, &Routes::auditLog));
    addIfHeld(items, session,
              {"Store Settings", "Profile & receipt text", "settings", 0x0F766E, 0x475569, "open_store_settings_tile",
               "tenant.admin"},
              opens(services, &Routes::storeSettings));
    return items;
}

}  // namespace trovel
