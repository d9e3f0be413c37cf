#include "features/dashboard/home_dashboard_screen.h"

#include "core/async/detach.h"
#include "core/session/auth_session.h"
#include "core/ui/navigator.h"
#include "core/widgets/button_text.h"
#include "features/auditlog/audit_log_screen.h"
#include "features/auth/device_management_screen.h"
#include "features/auth/generate_pairing_code_screen.h"
#include "features/contra/contra_screen.h"
#include "features/customers/customer_list_screen.h"
#include "features/docseries/doc_series_screen.h"
#include "features/eod/eod_screen.h"
#include "features/pos/invoice_history_screen.h"
#include "features/procurement/grn_history_screen.h"
#include "features/procurement/grn_screen.h"
#include "features/products/location_screen.h"
#include "features/products/master_data_screen.h"
#include "features/products/product_list_screen.h"
#include "features/products/tax_profile_screen.h"
#include "features/reports/stock_management_screen.h"
#include "features/returns/return_screen.h"
#include "features/settings/store_settings_screen.h"
#include "features/staff/staff_list_screen.h"
#include "features/stockcount/stock_count_history_screen.h"
#include "features/sync/outbox_screen.h"
#include "root/app_services.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace trovel {

HomeDashboardScreen::HomeDashboardScreen(AppServices& services, Action onOpenCounter, Action onOpenReports,
                                         QWidget* parent)
    : InterimScreen(QStringLiteral("Home"), parent)
{
    const auto addTile = [this](const QString& title, const char* key, std::function<void()> open) {
        auto* tile = new QPushButton(literalButtonText(title), this);
        tile->setObjectName(QLatin1String(key));
        connect(tile, &QPushButton::clicked, this, [open] { open(); });
        body()->addWidget(tile, 0, Qt::AlignLeft);
    };
    // Opens a screen made on the tap, so each visit starts afresh.
    const auto opens = [&services](auto make) {
        return [&services, make] { detach(Navigator::pushOnRoot(make(services))); };
    };
    const AuthSession& session = services.authSession();

    addTile(QStringLiteral("New Bill / POS"), "open_counter_tile", onOpenCounter);
    addTile(QStringLiteral("Customer Ledger"), "open_customer_ledger_tile",
            opens([](AppServices& s) { return new CustomerListScreen(s); }));
    if (onOpenReports)
        addTile(QStringLiteral("Analytics & Reports"), "open_reports_tile", onOpenReports);
    addTile(QStringLiteral("Offline Outbox"), "open_outbox_tile",
            opens([](AppServices& s) { return new OutboxScreen(s); }));
    if (session.hasPermission(QStringLiteral("device.manage")))
        addTile(QStringLiteral("Pair New Device"), "open_pairing_code_tile",
                opens([](AppServices& s) { return new GeneratePairingCodeScreen(s); }));
    if (session.hasPermission(QStringLiteral("pos.sell")))
        addTile(QStringLiteral("Invoice History"), "open_invoice_history_tile",
                opens([](AppServices& s) { return new InvoiceHistoryScreen(s); }));
    if (session.hasPermission(QStringLiteral("return.create")))
        addTile(QStringLiteral("Sales Return"), "open_sales_return_tile",
                opens([](AppServices& s) { return new ReturnScreen(s); }));
    if (session.hasPermission(QStringLiteral("product.manage"))) {
        addTile(QStringLiteral("Products"), "open_products_tile",
                opens([](AppServices& s) { return new ProductListScreen(s); }));
        addTile(QStringLiteral("Categories & Brands"), "open_categories_brands_tile",
                opens([](AppServices& s) { return new MasterDataScreen(s); }));
        addTile(QStringLiteral("Tax Profiles"), "open_tax_profiles_tile",
                opens([](AppServices& s) { return new TaxProfileScreen(s); }));
        addTile(QStringLiteral("Locations"), "open_locations_tile",
                opens([](AppServices& s) { return new LocationScreen(s); }));
    }
    if (session.hasPermission(QStringLiteral("device.manage")))
        addTile(QStringLiteral("Manage Devices"), "open_device_management_tile",
                opens([](AppServices& s) { return new DeviceManagementScreen(s); }));
    if (session.hasPermission(QStringLiteral("cash.eod_close")))
        addTile(QStringLiteral("Cash Drawer EOD"), "open_cash_drawer_tile",
                opens([](AppServices& s) { return new EodScreen(s); }));
    if (session.hasPermission(QStringLiteral("grn.post"))) {
        addTile(QStringLiteral("Receive Stock"), "open_receive_stock_tile",
                opens([](AppServices& s) { return new GrnScreen(s); }));
        addTile(QStringLiteral("GRN History"), "open_grn_history_tile",
                opens([](AppServices& s) { return new GrnHistoryScreen(s); }));
    }
    if (session.hasPermission(QStringLiteral("contra.approve")))
        addTile(QStringLiteral("Contra / Buy-Back"), "open_contra_tile",
                opens([](AppServices& s) { return new ContraScreen(s); }));
    if (session.hasPermission(QStringLiteral("tenant.admin")))
        addTile(QStringLiteral("Financial Years"), "open_financial_years_tile",
                opens([](AppServices& s) { return new DocSeriesScreen(s); }));
    if (session.hasPermission(QStringLiteral("tenant.admin"))) {
        addTile(QStringLiteral("Store Settings"), "open_store_settings_tile",
                opens([](AppServices& s) { return new StoreSettingsScreen(s); }));
        addTile(QStringLiteral("Audit Log"), "open_audit_log_tile",
                opens([](AppServices& s) { return new AuditLogScreen(s); }));
    }
    if (session.hasPermission(QStringLiteral("user.manage")))
        addTile(QStringLiteral("Staff"), "open_staff_tile", opens([](AppServices& s) { return new StaffListScreen(s); }));
    // Stock counts and stock management.
    if (session.hasPermission(QStringLiteral("stock.count")))
        addTile(QStringLiteral("Stock Counts"), "open_stock_counts_tile",
                opens([](AppServices& s) { return new StockCountHistoryScreen(s); }));
    addTile(QStringLiteral("Stock Management"), "open_stock_management_tile",
            opens([](AppServices& s) { return new StockManagementScreen(s); }));
}

}  // namespace trovel
