/*
 * Builds the widget behind every route: each screen method makes a new screen over the shared
 * services and returns it. Nothing is cached here, so two calls give two separate screens that
 * share state only through m_services. No parent is passed to the constructors, so whoever asks
 * for a screen must give it a parent or delete it. Signing out is the one route that is not a
 * screen: it is passed on to the ShopSignOut member.
 */
#include "root/root_routes.h"

#include "features/auditlog/audit_log_screen.h"
#include "features/auth/device_management_screen.h"
#include "features/auth/generate_pairing_code_screen.h"
#include "features/contra/contra_screen.h"
#include "features/customers/customer_list_screen.h"
#include "features/docseries/doc_series_screen.h"
#include "features/eod/eod_screen.h"
#include "features/platform/platform_login_screen.h"
#include "features/pos/invoice_detail_screen.h"
#include "features/pos/invoice_history_screen.h"
#include "features/procurement/grn_history_screen.h"
#include "features/procurement/grn_screen.h"
#include "features/products/location_screen.h"
#include "features/products/master_data_screen.h"
#include "features/products/product_list_screen.h"
#include "features/products/tax_profile_screen.h"
#include "features/reports/reports_screen.h"
#include "features/reports/stock_management_screen.h"
#include "features/returns/return_screen.h"
#include "features/settings/store_settings_screen.h"
#include "features/staff/staff_list_screen.h"
#include "features/stockcount/stock_count_history_screen.h"
#include "features/supplier/supplier_list_screen.h"
#include "features/sync/outbox_screen.h"
#include "root/shell/app_shell.h"

namespace trovel {

QWidget* RootRoutes::shopShell()
{
    // The 0 selects the first tab. AppShell counts only that tab as visited at the start, so one
    // tab screen is built now and the others wait until they are selected.
    return new AppShell(m_services, 0);
}

QWidget* RootRoutes::platformLogin()
{
    return new PlatformLoginScreen(m_services);
}

// Not a coroutine itself: it moves the pointer on and hands back the task that ShopSignOut made,
// so the caller awaits that very task. The QPointer turns null if the screen is destroyed
// meanwhile, so the screen must be checked again after any suspension.
QCoro::Task<> RootRoutes::signOutToLogin(QPointer<QWidget> screen)
{
    return m_signOut.signOutToLogin(std::move(screen));
}

// The id arrives by value and is moved on to the screen, so a caller that passes a copy keeps its
// own string unchanged.
QWidget* RootRoutes::invoiceDetail(QString invoiceId)
{
    return new InvoiceDetailScreen(m_services, std::move(invoiceId));
}

QWidget* RootRoutes::invoiceHistory()
{
    return new InvoiceHistoryScreen(m_services);
}

QWidget* RootRoutes::outbox()
{
    return new OutboxScreen(m_services);
}

QWidget* RootRoutes::customerList()
{
    return new CustomerListScreen(m_services);
}

QWidget* RootRoutes::supplierList()
{
    return new SupplierListScreen(m_services);
}

QWidget* RootRoutes::productList()
{
    return new ProductListScreen(m_services);
}

QWidget* RootRoutes::masterData()
{
    return new MasterDataScreen(m_services);
}

QWidget* RootRoutes::locations()
{
    return new LocationScreen(m_services);
}

QWidget* RootRoutes::taxProfiles()
{
    return new TaxProfileScreen(m_services);
}

QWidget* RootRoutes::stockManagement()
{
    return new StockManagementScreen(m_services);
}

QWidget* RootRoutes::reports()
{
    return new ReportsScreen(m_services);
}

QWidget* RootRoutes::goodsIn()
{
    return new GrnScreen(m_services);
}

QWidget* RootRoutes::grnHistory()
{
    return new GrnHistoryScreen(m_services);
}

QWidget* RootRoutes::stockCountHistory()
{
    return new StockCountHistoryScreen(m_services);
}

QWidget* RootRoutes::salesReturn()
{
    return new ReturnScreen(m_services);
}

QWidget* RootRoutes::contra()
{
    return new ContraScreen(m_services);
}

QWidget* RootRoutes::endOfDay()
{
    return new EodScreen(m_services);
}

QWidget* RootRoutes::pairingCode()
{
    return new GeneratePairingCodeScreen(m_services);
}

QWidget* RootRoutes::deviceManagement()
{
    return new DeviceManagementScreen(m_services);
}

QWidget* RootRoutes::staffList()
{
    return new StaffListScreen(m_services);
}

QWidget* RootRoutes::docSeries()
{
    return new DocSeriesScreen(m_services);
}

QWidget* RootRoutes::auditLog()
{
    return new AuditLogScreen(m_services);
}

QWidget* RootRoutes::storeSettings()
{
    return new StoreSettingsScreen(m_services);
}

}  // namespace trovel
