// Every view that loads from the server decides between spinner, error, empty text and content
// through one shared piece: a first reply that cannot be read, a 503 and a 500, show the error
// with "Retry" and no empty text, and Retry shows the content; a refusal (403) shows the error
// without "Retry". One row per view shows it is wired; the searched lists have their own table.
#include "../core/dashboard_overview_sample.h"
#include "core/async/detach.h"
#include "core/session/secure_storage.h"
#include "core/theme/app_theme.h"
#include "core/ui/navigator.h"
#include "fake_api_server.h"
#include "run_task.h"
#include "features/contra/contra_screen.h"
#include "features/dashboard/analytics_dashboard_screen.h"
#include "features/eod/eod_screen.h"
#include "features/platform/cloud_usage_screen.h"
#include "features/platform/platform_api_client.h"
#include "features/platform/subscription_plans_screen.h"
#include "features/platform/tenant_billing_tab.h"
#include "features/platform/tenant_detail_screen.h"
#include "features/pos/catalog_panel.h"
#include "features/pos/invoice_detail_screen.h"
#include "features/procurement/grn_detail_screen.h"
#include "features/procurement/grn_screen.h"
#include "features/products/master_data_screen.h"
#include "features/reports/stock_management_screen.h"
#include "features/returns/return_screen.h"
#include "features/settings/store_settings_screen.h"
#include "features/staff/staff_detail_screen.h"
#include "features/stockcount/stock_count_history_screen.h"
#include "features/stockcount/stock_count_line_form_screen.h"
#include "test_app.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <functional>
#include <map>

namespace trovel::test {

namespace {

// One view as these rules see it: the requests of its load answered well, the one whose reply
// fails, and what shows its error (holding a "Retry" button), its empty text and its content (a
// model view counts once it has rows).
struct ViewCase {
    // Rows fill this struct by position, so the order of the members is part of the table's
    // format. make runs once the services hold a token and the window has a page; the view it
    // returns is then pushed on the navigator.
    std::function<QWidget*(AppServices&)> make;
    // Called before the services and the view exist, so a request sent from a view's constructor
    // already finds its answer.
    std::function<void(FakeApiServer&)> serve;
    // Matched with GET only. serve must also register a good answer for this path, because the
    // request sent by Retry is meant to get that one.
    QString failingPath;
    // An object name, searched for among the view's descendants. The button is then looked for
    // below the widget found, so this has to name the box around "Retry" and not the button
    // itself.
    QString errorKey;
    // Left blank for a view that has no empty text; shownIn then answers false and the checks on
    // it pass.
    QString emptyKey;
    // Must not be blank, since contentIn has no guard for that. It should name something that is
    // absent, hidden or without rows until the failing request succeeds, or the check after the
    // failure cannot pass.
    QString contentKey;
};

// Shared by the goods-in, contra and sale return rows. The list is not empty, so the two location
// drop-downs have something to offer and their "no locations" prompts must stay away.
Json twoLocations()
{
    return {{"locations", Json::array({{{"id", "loc-a"}, {"name", "Shop"}}, {{"id", "loc-b"}, {"name", "Godown"}}})}};
}

Json productHits()
{
    // A single hit is enough: the catalogue row only asks whether one visible widget carries the
    // content key.
    return {{"results", Json::array({{{"product", {{"id", "p-1"}, {"sku", "CF-50"}, {"name", "Cattle Feed"},
                                                   {"selling_price", "450.00"}, {"active", true}}},
                                      {"match_type", "NAME"}}})}};
}

// A console administrator signed in, for the console's views.
template <class Make>
std::function<QWidget*(AppServices&)> signedInToConsole(Make make)
{
    // make is captured by value because the function returned here is kept in the static table
    // long after this call has ended.
    return [make](AppServices& s) -> QWidget* {
        // The login comes before the view is built, so the view's first load is made with the
        // administrator signed in. It is a POST, which the failure set up for a GET does not
        // touch.
        runTask(s.platformApiClient().login(QStringLiteral("superadmin"), QStringLiteral("secret")));
        return make(s);
    };
}

// Each row built with signedInToConsole has to call this in its serve step, otherwise the login
// made before the view has no answer registered.
void serveConsoleLogin(FakeApiServer& server)
{
    server.on("POST", "/api/v1/platform/auth/login",
              FakeReply::ok({{"access_token", "pa"}, {"refresh_token", "pr"}, {"display_name", "Anitha"}}));
}

Json tenantSubscription()
{
    // An active subscription with nothing past due, so the billing tab has a subscription to show
    // after Retry.
    return {{"id", "sub-1"},
            {"tenant_id", "t-1"},
            {"plan_id", "plan-1"},
            {"plan_code", "P"},
            {"plan_name", "Plan one"},
            {"plan_price", "999"},
            {"status", "ACTIVE"},
            {"current_period_start", "2025-06-01T00:00:00Z"},
            {"current_period_end", "2025-07-01T00:00:00Z"},
            {"grace_period_days_override", nullptr},
            {"effective_grace_period_days", 7},
            {"past_due_since", nullptr}};
}

// Test cases by view name. The name does three jobs: it labels the data rows, it is the value a
// test fetches to find its case again, and a leading "console" keeps a view out of the refusal
// test. Names must be unique, because a map built from a list drops a second entry with the same
// key and that view would go untested without a word.
const std::map<QString, ViewCase>& viewCases()
{
    // Built on the first call and kept until the program ends, so the references the tests take
    // into it stay valid. The cases hold no widgets or services, only functions that make them,
    // and so can be shared between rows.
    static const std::map<QString, ViewCase> cases{
        {"counter catalogue",
         {[](AppServices& s) { return new CatalogPanel(s); },
          [](FakeApiServer& server) {
              // Categories and the stock summary succeed with empty lists; the search is the
              // request that fails. Its one hit is what Retry has to bring on view.
              server.on("GET", "/api/v1/categories", FakeReply::ok({{"categories", Json::array()}}));
              server.on("GET", "/api/v1/reports/stock-summary",
                        FakeReply::ok({{"products", Json::array()}, {"low_stock_count", 0}, {"out_of_stock_count", 0}}));
              server.on("GET", "/api/v1/products/search", FakeReply::ok(productHits()));
          },
          "/api/v1/products/search", "catalog_error", "catalog_results_empty", "product_letter_badge"}},
        {"goods in locations",
         {[](AppServices& s) { return new GrnScreen(s); },
          [](FakeApiServer& server) { server.on("GET", "/api/v1/locations", FakeReply::ok(twoLocations())); },
          "/api/v1/locations", "grn_locations_error", "grn_no_locations_prompt", "grn_location_dropdown"}},
        {"contra locations",
         {[](AppServices& s) { return new ContraScreen(s); },
          [](FakeApiServer& server) { server.on("GET", "/api/v1/locations", FakeReply::ok(twoLocations())); },
          "/api/v1/locations", "contra_locations_error", "contra_no_locations_prompt", "contra_location_dropdown"}},
        {"end of day",
         {[](AppServices& s) { return new EodScreen(s); },
          [](FakeApiServer& server) {
              // The figures agree with each other: 1500 opening cash plus 0 sales less 0 refunds
              // gives the 1500 expected. A session that is OPEN also means the "not opened" text
              // must be absent after Retry.
              server.on("GET", "/api/v1/eod",
                        FakeReply::ok({{"session_id", "eod-7"}, {"business_date", "2026-12-14T00:00:00Z"},
                                       {"opening_cash", "1500"}, {"cash_sales", "0"}, {"cash_refunds", "0"},
                                       {"expected_cash", "1500"}, {"status", "OPEN"}}));
              server.on("GET", "/api/v1/eod/cash-movements", FakeReply::ok({{"movements", Json::array()}}));
          },
          "/api/v1/eod", "eod_error", "eod_not_opened", "eod_breakdown"}},
        {"store settings",
         {[](AppServices& s) { return new StoreSettingsScreen(s); },
          [](FakeApiServer& server) {
              server.on("GET", "/api/v1/settings/store-profile",
                        FakeReply::ok({{"legal_name", "Sri Murugan Feeds"}, {"address_line1", "12 Bazaar St"},
                                       {"city", "Erode"}, {"state_code", "33"}, {"invoice_prefix", "SMF"}}));
              // An empty object is a good reply here; the content this row waits for is the form,
              // whose failing request is the store profile.
              server.on("GET", "/api/v1/settings/notification-prefs", FakeReply::ok(Json::object()));
          },
          "/api/v1/settings/store-profile", "store_settings_error", QString(), "store_settings_form"}},
        {"sale return look-up",
         {[](AppServices& s) {
              // This view needs an invoice number before it has anything to load, so the row types
              // one and starts the look-up itself. The field must exist under this name once the
              // constructor returns, as the pointer is used at once.
              auto* screen = new ReturnScreen(s);
              screen->findChild<QLineEdit*>("return_invoice_number_field")->setText("SMF/2025-26/00007");
              // Started without waiting for its result, so the screen can be returned and placed
              // in the window while the reply is still to come.
              detach(screen->lookUp());
              return screen;
          },
          [](FakeApiServer& server) {
              // Carries the same invoice number as the one typed in above. The lines may be empty
              // because the content checked is the invoice section, not a row in it.
              server.on("GET", "/api/v1/pos/invoices",
                        FakeReply::ok({{"id", "inv-7"}, {"invoice_number", "SMF/2025-26/00007"}, {"status", "PAID"},
                                       {"grand_total", "450"}, {"lines", Json::array()}}));
              server.on("GET", "/api/v1/locations", FakeReply::ok(twoLocations()));
          },
          "/api/v1/pos/invoices", "return_error_box", QString(),
          "return_invoice_section"}},
        {"staff detail",
         {[](AppServices& s) { return new StaffDetailScreen(s, QStringLiteral("u-1")); },
          [](FakeApiServer& server) {
              // The id in the path has to match the one given to the constructor, here u-1; the
              // same holds for the other detail views in this table.
              server.on("GET", "/api/v1/users/u-1",
                        FakeReply::ok({{"id", "u-1"}, {"username", "priya"}, {"display_name", "Priya"},
                                       {"phone", nullptr}, {"email", ""}, {"status", "ACTIVE"},
                                       {"last_login_at", nullptr}, {"role_ids", Json::array()}}));
              server.on("GET", "/api/v1/roles", FakeReply::ok({{"roles", Json::array()}}));
          },
          "/api/v1/users/u-1", "staff_detail_error", QString(), "staff_detail_name"}},
        {"stock management",
         {[](AppServices& s) { return new StockManagementScreen(s); },
          [](FakeApiServer& server) {
              // One product, because a model view counts as content only with at least one row.
              // The totals fit it: 3 on hand with status LOW_STOCK makes one low and none out of
              // stock.
              server.on("GET", "/api/v1/reports/stock-summary",
                        FakeReply::ok({{"products", Json::array({{{"product_id", "p-1"}, {"sku", "CF-50"},
                                                                  {"name", "Cattle Feed"}, {"uom_code", "BAG"},
                                                                  {"on_hand_qty", "3"}, {"reorder_level", nullptr},
                                                                  {"status", "LOW_STOCK"}}})},
                                       {"low_stock_count", 1},
                                       {"out_of_stock_count", 0}}));
          },
          "/api/v1/reports/stock-summary", "stock_management_error", "stock_management_empty",
          "stock_management_list"}},
        {"stock counts",
         {[](AppServices& s) { return new StockCountHistoryScreen(s); },
          [](FakeApiServer& server) {
              // One count is listed for the same reason as in the stock management row: an empty
              // list would leave the content check waiting until it times out.
              server.on("GET", "/api/v1/stock-counts",
                        FakeReply::ok({{"stock_counts",
                                        Json::array({{{"id", "sc1"}, {"location_name", "Shop"}, {"count_mode", "CYCLE"},
                                                      {"status", "IN_PROGRESS"},
                                                      {"started_at", "2025-03-05T09:37:00Z"},
                                                      {"completed_at", nullptr}}})}}));
          },
          "/api/v1/stock-counts", "stock_count_history_error", "stock_count_history_empty",
          "stock_count_history_list"}},
        // Detail views of the back office.
        {"goods received note",
         {[](AppServices& s) { return new GrnDetailScreen(s, QStringLiteral("g1")); },
          [](FakeApiServer& server) {
              // No lines are needed, since the header is what counts as content.
              server.on("GET", "/api/v1/procurement/grns/g1",
                        FakeReply::ok({{"id", "g1"}, {"grn_number", "GRN-1"}, {"supplier_name", "Ravi Traders"},
                                       {"lines", Json::array()}}));
          },
          "/api/v1/procurement/grns/g1", "grn_detail_error", QString(), "grn_detail_header"}},
        {"invoice",
         {[](AppServices& s) { return new InvoiceDetailScreen(s, QStringLiteral("inv-1")); },
          [](FakeApiServer& server) {
              // The amounts add up: 495.00 less 0 discount is 495.00 taxable, and with 0 tax the
              // grand total is 495.00.
              server.on("GET", "/api/v1/pos/invoices/inv-1",
                        FakeReply::ok({{"id", "inv-1"}, {"invoice_number", "SMF/2025-26/00001"},
                                       {"customer_name", nullptr}, {"subtotal", "495.00"}, {"discount_total", "0"},
                                       {"taxable_total", "495.00"}, {"tax_total", "0"}, {"grand_total", "495.00"},
                                       {"payment_status", "PAID"}, {"lines", Json::array()}, {"tenders", Json::array()},
                                       {"store", {{"legal_name", "Sri Murugan Feeds"}, {"address_line1", "14, Road"},
                                                  {"city", "Erode"}}}}));
          },
          "/api/v1/pos/invoices/inv-1", "invoice_detail_error", QString(), "invoice_detail_content"}},
        {"stock count line",
         {[](AppServices& s) {
              // The form is handed a product instead of fetching one, so only its batches are
              // loaded from the server and only that request can fail here.
              Product product;
              product.id = QStringLiteral("p-1");
              product.name = QStringLiteral("Cattle Feed");
              return new StockCountLineFormScreen(s, QStringLiteral("sc1"), product);
          },
          [](FakeApiServer& server) {
              // One batch, so that after Retry the drop-down is on view and the "no batches" text
              // is not.
              server.on("GET", "/api/v1/stock-counts/sc1/batches",
                        FakeReply::ok({{"batches", Json::array({{{"id", "b1"}, {"batch_code", "B-07"},
                                                                 {"available_qty", "4"}}})}}));
          },
          "/api/v1/stock-counts/sc1/batches", "stock_count_line_load_error", "stock_count_line_no_batches",
          "stock_count_line_batch_dropdown"}},
        // The console's sections and the tenant page, whose failures offer Retry in a box of its own.
        {"console tenant billing",
         {signedInToConsole([](AppServices& s) { return new TenantBillingTab(s, QStringLiteral("t-1")); }),
          [](FakeApiServer& server) {
              serveConsoleLogin(server);
              // The empty key of this row is the button for assigning a plan. It must not appear
              // when the subscription could not be read, as that would present a failed load as a
              // tenant without a plan.
              server.on("GET", "/api/v1/platform/tenants/t-1/subscription", FakeReply::ok(tenantSubscription()));
              server.on("GET", "/api/v1/platform/tenants/t-1/subscription/payments",
                        FakeReply::ok({{"payments", Json::array()}, {"total", 0}}));
          },
          "/api/v1/platform/tenants/t-1/subscription", "tenant_billing_error_retry",
          "tenant_billing_assign_plan_button", "tenant_billing_subscription_card"}},
        {"console plans",
         {signedInToConsole([](AppServices& s) { return new SubscriptionPlansScreen(s); }),
          [](FakeApiServer& server) {
              serveConsoleLogin(server);
              // One plan gives Retry a name to show and keeps the empty text away.
              server.on("GET", "/api/v1/platform/plans",
                        FakeReply::ok({{"plans", Json::array({{{"id", "pl-1"}, {"code", "BASIC"}, {"name", "Basic"},
                                                               {"price", "999"}, {"currency_code", "INR"},
                                                               {"billing_period", "MONTHLY"},
                                                               {"grace_period_days", 7}, {"active", true}}})}}));
          },
          "/api/v1/platform/plans", "subscription_plans_error_retry", "subscription_plans_empty",
          "subscription_plan_name"}},
        {"console cloud usage",
         {signedInToConsole([](AppServices& s) { return new CloudUsageScreen(s); }),
          [](FakeApiServer& server) {
              serveConsoleLogin(server);
              // The metric is consistent: 5 used of a limit of 10 is the 50 in pct_used.
              server.on("GET", "/api/v1/platform/cloud-usage",
                        FakeReply::ok({{"metrics", Json::array({{{"provider", "gcp"}, {"metric_key", "storage"},
                                                                 {"label", "Storage"}, {"used_value", 5},
                                                                 {"limit_value", 10}, {"unit", "bytes"},
                                                                 {"pct_used", 50},
                                                                 {"captured_at", "2025-03-03T08:35:00Z"},
                                                                 {"limit_is_live", false}}})}}));
              server.on("GET", "/api/v1/platform/cloud-usage/alerts", FakeReply::ok({{"alerts", Json::array()}}));
          },
          "/api/v1/platform/cloud-usage", "cloud_usage_error_retry", "cloud_usage_empty",
          "cloud_usage_metric_bar"}},
        {"console tenant detail",
         {signedInToConsole([](AppServices& s) { return new TenantDetailScreen(s, QStringLiteral("t-1")); }),
          [](FakeApiServer& server) {
              serveConsoleLogin(server);
              server.on("GET", "/api/v1/platform/tenants/t-1",
                        FakeReply::ok({{"id", "t-1"}, {"legal_name", "Acme Feeds"}, {"trade_name", nullptr},
                                       {"city", "Madurai"}, {"status", "ACTIVE"}, {"plan_code", "PRO"},
                                       {"plan_expires_at", nullptr}, {"user_count", 3},
                                       {"created_at", "2025-01-02T03:04:05Z"}, {"address_line1", "12 Mill Road"},
                                       {"state_code", "TN"}, {"postal_code", "625001"}}));
          },
          "/api/v1/platform/tenants/t-1", "tenant_detail_error_retry", "", "tenant_detail_tabs"}},
        // Categories and brands, and the analytics dashboard.
        {"categories and brands",
         {[](AppServices& s) { return new MasterDataScreen(s); },
          [](FakeApiServer& server) {
              // The categories are the part that fails. Brands answer with an empty list, so the
              // row name awaited after Retry has to come from the one category.
              server.on("GET", "/api/v1/categories/all",
                        FakeReply::ok({{"categories", Json::array({{{"id", "c-1"}, {"name", "Oil Cakes"},
                                                                    {"local_name", nullptr}, {"active", true}}})}}));
              server.on("GET", "/api/v1/brands/all", FakeReply::ok({{"brands", Json::array()}}));
          },
          "/api/v1/categories/all", "master_data_categories_error", "master_data_categories_empty", "master_data_row_name"}},
        {"analytics dashboard",
         {[](AppServices& s) { return new AnalyticsDashboardScreen(s); },
          [](FakeApiServer& server) { server.on("GET", "/api/v1/reports/dashboard", FakeReply::ok(overviewSample())); },
          "/api/v1/reports/dashboard", "dashboard_error", QString(), "kpi_today_net_sales"}},
    };
    return cases;
}

// Tells whether some widget named key would be seen if the screen itself were shown. Visibility is
// taken relative to the screen, so a hidden parent inside it counts as hidden while the state of
// the window around it does not matter.
bool shownIn(QWidget* screen, const QString& key)
{
    // Needed because findChildren given a null name returns all child widgets, and given an empty
    // one matches those without a name. Either would report an empty text in views that have none.
    if (key.isEmpty())
        return false;
    // Several widgets may share a name, so a hidden first match does not settle the answer.
    for (QWidget* widget : screen->findChildren<QWidget*>(key)) {
        if (widget->isVisibleTo(screen))
            return true;
    }
    return false;
}

// The content on view: a widget named key, and for a model view its rows.
bool contentIn(QWidget* screen, const QString& key)
{
    for (QWidget* widget : screen->findChildren<QWidget*>(key)) {
        if (!widget->isVisibleTo(screen))
            continue;
        // Null for anything that is not an item view, such as a label, form or drop-down; for
        // those being visible is enough.
        auto* view = qobject_cast<QAbstractItemView*>(widget);
        // A visible list without a model or with 0 rows is passed over, so a view may keep its
        // bare list on screen during a failure and still count as having no content.
        if (!view || (view->model() && view->model()->rowCount() > 0))
            return true;
    }
    return false;
}

// The "Retry" of the error on view.
QPushButton* retryIn(QWidget* screen, const QString& errorKey)
{
    // Both the error box and the button must be visible, and null means that no such pair was
    // found. The tests use that null as the proof that no retry is offered.
    for (QWidget* error : screen->findChildren<QWidget*>(errorKey)) {
        if (!error->isVisibleTo(screen))
            continue;
        for (QPushButton* button : error->findChildren<QPushButton*>()) {
            // The text is compared exactly, so a changed wording or an added shortcut mark would
            // make the button count as missing.
            if (button->text() == QLatin1String("Retry") && button->isVisibleTo(screen))
                return button;
        }
    }
    return nullptr;
}

}  // namespace

// Qt Test calls init and cleanup around each data row, so every row gets its own server, services
// and window and no failure or session carries over to the next.
class LoadingViewsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeApiServer> m_server;
    // Created in openFailing and not in init, because it needs the address of a server that is
    // already listening.
    std::unique_ptr<TestServices> m_services;
    std::unique_ptr<TestWindow> m_window;

    // Opens the view with its first load of failingPath answered by failure.
    QWidget* openFailing(const ViewCase& viewCase, const FakeReply& failure)
    {
        // The whole set-up follows from here in order: answers first, then services, token and
        // window, and the view last, since making it may already send requests.
        viewCase.serve(*m_server);
        // Covers a single request. The first GET of this path gets the failure and a later one,
        // such as that of Retry, gets the good answer from serve.
        m_server->once("GET", viewCase.failingPath, failure);
        m_services = std::make_unique<TestServices>(m_server->baseUrl());
        // Stored before the view is made so that its first load has a shop session to use. Console
        // rows get this token too and then log in on top of it.
        m_services->secureStore.set(QString::fromLatin1(SecureStorage::accessTokenKey), QStringLiteral("shop-access"));
        m_window = std::make_unique<TestWindow>(QSize(1100, 900));
        // A plain page forms the bottom of the stack, so the view under test is pushed over
        // something, as in normal use.
        m_window->navigator().pushAndRemoveAll(new QWidget);
        // The first star reaches through the unique_ptr, the second is TestServices' own operator
        // and yields the AppServices the views take by reference.
        QWidget* screen = viewCase.make(**m_services);
        (void)m_window->navigator().push(screen);
        // For looking at only: the tests never delete it, and it must not be used after cleanup
        // has closed the window.
        return screen;
    }

private Q_SLOTS:
    void initTestCase() { AppTheme::lightTheme().apply(*qApp); }

    void init()
    {
        m_server = std::make_unique<FakeApiServer>();
        // The server has to listen before openFailing asks for its address. If it cannot, this
        // check fails and Qt Test does not run the test body.
        QVERIFY(m_server->listen());
    }

    void cleanup()
    {
        // Taken down in reverse order of use: the window with its views, which were given
        // references to the services, then the services, then the server they talk to.
        m_window.reset();
        m_services.reset();
        m_server.reset();
        // Objects released with deleteLater would otherwise wait for an event loop and live on
        // into the next row. A null receiver applies this to all objects.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void aFailedFirstLoadShowsTheErrorWithRetryAndNoEmptyText_data()
    {
        QTest::addColumn<QString>("view");
        QTest::addColumn<bool>("unreadable");
        QTest::addColumn<int>("status");
        // Three data rows for each view, so the 18 views give 54.
        for (const auto& [name, view] : viewCases()) {
            // The 200 only fills the column; the unreadable reply sets its own status.
            QTest::newRow(qPrintable(name + " unreadable")) << name << true << 200;
            QTest::newRow(qPrintable(name + " 503")) << name << false << 503;
            // The reply is built like that of the 503 row, with nothing said about retrying, and
            // the view must offer "Retry" all the same.
            QTest::newRow(qPrintable(name + " 500 not marked retryable")) << name << false << 500;
        }
    }
    void aFailedFirstLoadShowsTheErrorWithRetryAndNoEmptyText()
    {
        QFETCH(QString, view);
        QFETCH(bool, unreadable);
        QFETCH(int, status);
        const ViewCase& viewCase = viewCases().at(view);
        // The unreadable reply has a success status and an HTML body, so the view can only notice
        // the failure when it reads the body.
        QWidget* screen = openFailing(viewCase, unreadable ? FakeReply::raw(200, "<html>Bad gateway</html>", "text/html")
                                                           : FakeReply::error(status, "SERVER_FAULT", "Try again shortly"));

        // Runs the event loop until the reply has been handled or the wait times out. It has to
        // precede the two negative checks, which would also hold while the view is still loading.
        QTRY_VERIFY(retryIn(screen, viewCase.errorKey));
        QVERIFY(!shownIn(screen, viewCase.emptyKey));
        QVERIFY(!contentIn(screen, viewCase.contentKey));

        // The button is searched for again, and the wait above has made sure it is there. The
        // failure is used up by now, so this request gets the good answer.
        retryIn(screen, viewCase.errorKey)->click();
        QTRY_VERIFY(contentIn(screen, viewCase.contentKey));
        // Content alone is not enough: an error left standing beside it, or an empty text, fails
        // the row as well.
        QVERIFY(!shownIn(screen, viewCase.errorKey));
        QVERIFY(!shownIn(screen, viewCase.emptyKey));
    }

    void aRefusedFirstLoadShowsTheErrorWithoutRetry_data()
    {
        QTest::addColumn<QString>("view");
        // The console shows a refusal's message apart from its error box; its own tests cover it.
        for (const auto& [name, view] : viewCases()) {
            // Leaves 14 of the 18 views. A new console view must have a name starting with this
            // word to be left out.
            if (!name.startsWith(QLatin1String("console")))
                QTest::newRow(qPrintable(name)) << name;
        }
    }
    void aRefusedFirstLoadShowsTheErrorWithoutRetry()
    {
        QFETCH(QString, view);
        const ViewCase& viewCase = viewCases().at(view);
        QWidget* screen = openFailing(viewCase, FakeReply::error(403, "FORBIDDEN", "Not allowed here"));

        // Waits for the error itself, as there is no button to wait for. Only once it is on view
        // does the missing "Retry" below mean anything.
        QTRY_VERIFY(shownIn(screen, viewCase.errorKey));
        QVERIFY(!retryIn(screen, viewCase.errorKey));
        QVERIFY(!shownIn(screen, viewCase.emptyKey));
        QVERIFY(!contentIn(screen, viewCase.contentKey));
    }
};

}  // namespace trovel::test

// Supplies main with the application object that the widgets and qApp need. The moc file is
// included below because a class with Q_OBJECT is defined in this source file.
QTEST_MAIN(trovel::test::LoadingViewsTest)
#include "test_loading_views.moc"
