/*
 * Declares the functions that fill one HTTP server with the demo API, area by area. DemoServer's
 * constructor calls each of them once with the same server and the same DemoState, so a change
 * made through one area is seen by the others. The device handlers keep that state by reference,
 * so it must outlive the server.
 */
#pragma once

#include "demo_state.h"

// A forward declaration is enough for reference parameters and spares includers the QHttpServer
// header.
class QHttpServer;

namespace trovel::demo {

// One function per area of the API; each adds its routes to the server.
void addAuthRoutes(QHttpServer& server, DemoState& state);
void addBrandingRoutes(QHttpServer& server, DemoState& state);
void addDeviceRoutes(QHttpServer& server, DemoState& state);
void addPlatformAuthRoutes(QHttpServer& server, DemoState& state);
void addPlatformBillingRoutes(QHttpServer& server, DemoState& state);
void addPlatformLogRoutes(QHttpServer& server, DemoState& state);
void addPlatformTenantRoutes(QHttpServer& server, DemoState& state);
void addPlatformPlanRoutes(QHttpServer& server, DemoState& state);
void addPlatformSettingsRoutes(QHttpServer& server, DemoState& state);
void addCloudUsageRoutes(QHttpServer& server, DemoState& state);
void addPosRoutes(QHttpServer& server, DemoState& state);
void addDashboardRoute(QHttpServer& server, DemoState& state);
void addCustomerRoutes(QHttpServer& server, DemoState& state);
void addReturnRoutes(QHttpServer& server, DemoState& state);
void addCatalogRoutes(QHttpServer& server, DemoState& state);
// Call this after the counter's search route is added: the product paths would otherwise take
// /api/v1/products/search.
void addProductAdminRoutes(QHttpServer& server, DemoState& state);
void addTaxProfileRoutes(QHttpServer& server, DemoState& state);
void addInvoiceRoutes(QHttpServer& server, DemoState& state);
void addEodRoutes(QHttpServer& server, DemoState& state);
void addFinancialYearRoutes(QHttpServer& server, DemoState& state);
void addSupplierRoutes(QHttpServer& server, DemoState& state);
void addGoodsInRoutes(QHttpServer& server, DemoState& state);
void addLocationRoutes(QHttpServer& server, DemoState& state);
void addReceiptRoutes(QHttpServer& server, DemoState& state);
void addSettingsRoutes(QHttpServer& server, DemoState& state);
void addStaffRoutes(QHttpServer& server, DemoState& state);
void addAuditRoutes(QHttpServer& server, DemoState& state);
void addStockCountRoutes(QHttpServer& server, DemoState& state);
void addReportRoutes(QHttpServer& server, DemoState& state);

}  // namespace trovel::demo
