/*
 * Puts the demo API on a local HTTP port. The constructor adds the routes of every area, all given
 * the one DemoState that belongs to the server; listen then opens the port and baseUrl reports it.
 * The token methods go to the shop store and the console store alike.
 */
#include "demo_server.h"

#include "demo_routes.h"
#include "json_reply.h"
#include "repeat_keys.h"

#include <QHostAddress>
#include <QHttpServer>

namespace trovel::demo {

DemoServer::DemoServer() : m_http(std::make_unique<QHttpServer>())
{
    // Before the routes, which look for it as they are added.
    new RepeatKeys(m_state, *m_http);
    addAuthRoutes(*m_http, m_state);
    addBrandingRoutes(*m_http, m_state);
    addDeviceRoutes(*m_http, m_state);
    addPlatformAuthRoutes(*m_http, m_state);
    addPlatformBillingRoutes(*m_http, m_state);
    addPlatformLogRoutes(*m_http, m_state);
    addPlatformTenantRoutes(*m_http, m_state);
    addPlatformPlanRoutes(*m_http, m_state);
    addPlatformSettingsRoutes(*m_http, m_state);
    addCloudUsageRoutes(*m_http, m_state);
    addPosRoutes(*m_http, m_state);
    addCustomerRoutes(*m_http, m_state);
    addReturnRoutes(*m_http, m_state);
    addCatalogRoutes(*m_http, m_state);
    // After the counter's /api/v1/products/search, which the product paths would otherwise take.
    addProductAdminRoutes(*m_http, m_state);
    addTaxProfileRoutes(*m_http, m_state);
    addInvoiceRoutes(*m_http, m_state);
    addEodRoutes(*m_http, m_state);
    addFinancialYearRoutes(*m_http, m_state);
    addSupplierRoutes(*m_http, m_state);
    addGoodsInRoutes(*m_http, m_state);
    addLocationRoutes(*m_http, m_state);
    addReceiptRoutes(*m_http, m_state);
    addSettingsRoutes(*m_http, m_state);
    addStaffRoutes(*m_http, m_state);
    addAuditRoutes(*m_http, m_state);
    addStockCountRoutes(*m_http, m_state);
    addReportRoutes(*m_http, m_state);
    addDashboardRoute(*m_http, m_state);
    // Answers requests that no route takes, so that an unknown path also gets the JSON error
    // envelope.
    m_http->setMissingHandler([](const QHttpServerRequest&, QHttpServerResponder&& responder) {
        errorResponse({404, "NOT_FOUND", "No such endpoint"}).write(std::move(responder));
    });
}

// Defined here because unique_ptr needs the full QHttpServer type to delete it. Members are
// destroyed in reverse order, so the server is gone before the state its routes were given.
DemoServer::~DemoServer() = default;

quint16 DemoServer::listen(quint16 port)
{
    // The port is kept for baseUrl, which gives port 0 until listen has succeeded.
    m_port = m_http->listen(QHostAddress::LocalHost, port);
    return m_port;
}

QString DemoServer::baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }

QStringList DemoServer::issuedTokens() const
{
    QStringList tokens;
    // Shop tokens come first, then the console's.
    for (const TokenStore* sessions : {&m_state.shopSessions, &m_state.consoleSessions}) {
        for (const QString& token : sessions->issuedTokens())
            tokens << token;
    }
    return tokens;
}

void DemoServer::expireAccessTokens()
{
    m_state.shopSessions.expireAccessTokens();
    m_state.consoleSessions.expireAccessTokens();
}

}  // namespace trovel::demo
