// Every view that loads from the server does so through the one load view. A first load that cannot
// be read, a 503 or a 500 shows the failure with "Retry" and neither the empty text nor content, and
// Retry shows the content; a refusal (403) shows the failure without "Retry". A failure shows in its
// view alone: the error hook prints and shows nothing, and no message bar comes up. Only the latest
// load is shown and the view loads until its reply has come. One table of page views, one of
// searched lists, which also keep the keyboard focus on its row across a reload.
#include "../core/dashboard_overview_sample.h"
#include "catalogue_product_reply.h"
#include "core/async/detach.h"
#include "core/session/secure_storage.h"
#include "core/theme/app_theme.h"
#include "core/ui/message_bar_host.h"
#include "core/ui/navigator.h"
#include "core/widgets/searched_list.h"
#include "fake_api_server.h"
#include "features/auditlog/audit_log_screen.h"
#include "features/auth/device_management_screen.h"
#include "features/contra/contra_screen.h"
#include "features/customers/customer_ledger_screen.h"
#include "features/customers/customer_list_screen.h"
#include "features/dashboard/analytics_dashboard_screen.h"
#include "features/docseries/doc_series_screen.h"
#include "features/eod/eod_screen.h"
#include "features/platform/cloud_usage_screen.h"
#include "features/platform/platform_api_client.h"
#include "features/platform/subscription_plans_screen.h"
#include "features/platform/tenant_billing_tab.h"
#include "features/platform/tenant_detail_screen.h"
#include "features/platform/tenant_devices_tab.h"
#include "features/platform/tenant_users_tab.h"
#include "features/pos/catalog_panel.h"
#include "features/pos/invoice_detail_screen.h"
#include "features/pos/invoice_history_screen.h"
#include "features/procurement/grn_detail_screen.h"
#include "features/procurement/grn_history_screen.h"
#include "features/procurement/grn_screen.h"
#include "features/procurement/supplier_picker_screen.h"
#include "features/products/location_screen.h"
#include "features/products/master_data_screen.h"
#include "features/products/product_detail_screen.h"
#include "features/products/product_list_screen.h"
#include "features/products/tax_profile_screen.h"
#include "features/reports/stock_management_screen.h"
#include "features/returns/return_screen.h"
#include "features/settings/store_settings_screen.h"
#include "features/staff/staff_detail_screen.h"
#include "features/staff/staff_list_screen.h"
#include "features/stockcount/stock_count_history_screen.h"
#include "features/stockcount/stock_count_line_form_screen.h"
#include "features/supplier/supplier_detail_screen.h"
#include "features/supplier/supplier_list_screen.h"
#include "run_task.h"
#include "shared/catalogue/product_picker_screen.h"
#include "shared/customers/customer_picker_screen.h"
#include "test_app.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace trovel::test {

namespace {

// ---- What the views read

FakeReply unreadable() { return FakeReply::raw(200, "<html>Bad gateway</html>", "text/html"); }

// Gives an empty list under the reply's own key: noRows("brands") is {"brands": []}. An empty
// array is a good answer with nothing in it, unlike the failures, so a view served this should
// show its empty text.
Json noRows(const char* key) { return {{key, Json::array()}}; }

// Served to the goods in, contra and sale return views, which read the same path. A reply without
// locations would bring up the prompt that the first two must keep hidden once loaded.
Json twoLocations()
{
    return {{"locations", Json::array({{{"id", "loc-a"}, {"name", "Shop"}}, {{"id", "loc-b"}, {"name", "Godown"}}})}};
}

// One search hit, with the product nested beside its match type. The counter catalogue needs at
// least one so that a badge appears as its content.
Json productHits()
{
    return {{"results", Json::array({{{"product", {{"id", "p-1"}, {"sku", "CF-50"}, {"name", "Cattle Feed"},
                                                   {"selling_price", "450.00"}, {"active", true}}},
                                      {"match_type", "NAME"}}})}};
}

// The tenant id is the one the billing tab is opened with. The grace period has no override here
// (null), with the effective value of 7 days given separately.
Json tenantSubscription()
{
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

// Each path is used both to route the view's reply and to name its reload request, so the two
// cannot drift apart. The ids must match those the views are opened with in viewCases().
const QString productPath = QStringLiteral("/api/v1/products/p-1");
const QString supplierPath = QStringLiteral("/api/v1/suppliers/s1");
const QString customerPath = QStringLiteral("/api/v1/customers/c1");
const QString yearsPath = QStringLiteral("/api/v1/financial-years");

// The records a reload names, so a test can tell which reply is on view.
Json namedProduct(const std::string& name)
{
    // The id stays p-1 whatever the name, so a reload answers for the same product and only the
    // title tells two replies apart.
    return catalogueProductReply("p-1", name);
}

// Everything but the name is fixed. The reload test serves this under names such as "Older" and
// "Newer" and reads the name back from the title bar.
Json namedSupplier(const std::string& name)
{
    return {{"id", "s1"},
            {"supplier_code", "SUP-0001"},
            {"name", name},
            {"trade_name", "Erode Mills"},
            {"phone", nullptr},
            {"gstin", nullptr},
            {"email", "a@erode.in"},
            {"payment_terms_days", 30},
            {"outstanding_payable", "77500.00"},
            {"status", "ACTIVE"}};
}

// As with the supplier, only the name varies. The amounts agree with each other: a limit of
// 10000.00 less a balance of 700.00 leaves 9300.00 available.
Json namedCustomer(const std::string& name)
{
    return {{"id", "c1"},
            {"customer_code", "CUST-0001"},
            {"name", name},
            {"local_name", nullptr},
            {"phone", "+919842012345"},
            {"whatsapp_phone", nullptr},
            {"email", nullptr},
            {"gstin", nullptr},
            {"customer_type", "FARMER"},
            {"status", "ACTIVE"},
            {"credit_limit", "10000.00"},
            {"outstanding_balance", "700.00"},
            {"available_credit", "9300.00"},
            {"risk_status", "LOW"}};
}

// One open year whose label carries the name. Its id must stay fy-1, because the document series
// route in viewCases() is built with that id.
Json namedYears(const std::string& label)
{
    return {{"financial_years",
             {{{"id", "fy-1"},
               {"label", label},
               {"status", "OPEN"},
               {"start_date", "2025-04-01T00:00:00"},
               {"end_date", "2026-03-31T00:00:00"}}}}};
}

// A console administrator signed in, for the console's views.
template <class Make>
std::function<QWidget*(AppServices&)> signedInToConsole(Make make)
{
    // make is copied into the returned function, since the tables keep that function after this
    // call has ended. The login is run before make builds the view, so the view's first request
    // already has a console session. open() routes the login's POST before calling this, which is
    // what lets the login succeed.
    return [make](AppServices& s) -> QWidget* {
        runTask(s.platformApiClient().login(QStringLiteral("superadmin"), QStringLiteral("secret")));
        return make(s);
    };
}

// ---- Page views

template <class Screen>
bool loadingOf(QWidget* screen)
{
    // The cast is unchecked: a case that names loadingOf<X> must have a make that builds an X.
    return static_cast<Screen*>(screen)->isLoading();
}

// The title is looked up by object name and used without a null check, so this suits views that
// have the shared title bar.
QString titleOf(QWidget* screen) { return screen->findChild<QLabel*>(QStringLiteral("title_bar_title"))->text(); }

// Here key is the object name of a tool button, which must exist in the view.
void click(QWidget* screen, const char* key) { screen->findChild<QToolButton*>(QLatin1String(key))->click(); }

// How a view with a reload of its own is reloaded, and what it shows: the request that names what
// is shown, its reply naming it, and the name on view.
struct ReloadCase {
    // This need not be the view's failingPath. The supplier case fails the ledger request, but the
    // name on view comes from the supplier's own record, so that request is the one to hold back
    // and rename.
    QString namedPath;
    // Builds the reply's body for a given name; it must put that name where shownName will find
    // it.
    std::function<Json(const std::string&)> named;
    // Called a second time while the first reload is still unanswered, so it must start a new load
    // even when one is running.
    std::function<void(QWidget*)> reload;
    // Reads the name from the widgets, not from the reply, so it proves what the user sees.
    std::function<QString(QWidget*)> shownName;
};

// One page view as these rules see it: the requests of its load answered well, the one whose reply
// fails, and what shows its failure (holding a "Retry" button, or being it), its empty text and what
// its load shows once answered (a model view counts once it has rows; for a view served nothing,
// its empty text).
struct ViewCase {
    // Called by open() once the routes are set and the shop session is held. The widget it returns
    // goes to the navigator as the page on view.
    std::function<QWidget*(AppServices&)> make;
    // Sets the standing good replies, including one for failingPath: the failure is served once on
    // top of them, and the Retry then gets the good reply.
    std::function<void(FakeApiServer&)> serve;
    // Must be a request the view makes in its first load, or the failure would never be served.
    QString failingPath;
    // Names either the failure's box or the Retry button inside it; failureIn() tells the two
    // apart by the widget's type.
    QString errorKey;
    // Left empty for a view without an empty text. shownIn() then reports false, so the checks
    // that it stays hidden hold by themselves.
    QString emptyKey;
    // May be the same key as emptyKey, as for tax profiles, where the good reply has no rows and
    // the empty text is the right outcome.
    QString contentKey;
    // Whether the view's load still runs, for a view that says so.
    std::function<bool(QWidget*)> loading = {};
    // A case that sets this must set loading too: the reload test calls loading without asking
    // whether it is there, and calling an empty std::function throws.
    std::optional<ReloadCase> reloads = std::nullopt;
};

// Built once, at the first call, and shared by the tests. The key is both the test row's name and
// the way a test finds its case again, so it must be unique: a map drops a second entry with the
// same key. Names that begin with "console" are left out of the refusal test, so renaming a case
// can change which tests it gets.
const std::map<QString, ViewCase>& viewCases()
{
    static const std::map<QString, ViewCase> cases{
        {"counter catalogue",
         {[](AppServices& s) { return new CatalogPanel(s); },
          [](FakeApiServer& server) {
              // Categories and stock summary are answered well throughout. The search alone fails,
              // so the failure on view can be traced to that one request.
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
              // The session is given as open, so the breakdown is the content and the "not opened"
              // text must stay hidden. With no sales or refunds, the expected cash equals the
              // opening 1500.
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
              server.on("GET", "/api/v1/settings/notification-prefs", FakeReply::ok(Json::object()));
          },
          "/api/v1/settings/store-profile", "store_settings_error", QString(), "store_settings_form"}},
        {"sale return look-up",
         {[](AppServices& s) {
              // The load in this case is a look-up of an invoice, so make types the number and
              // starts it. It is detached because make has to return the screen before the reply
              // comes.
              auto* screen = new ReturnScreen(s);
              screen->findChild<QLineEdit*>("return_invoice_number_field")->setText("SMF/2025-26/00007");
              detach(screen->lookUp());
              return screen;
          },
          [](FakeApiServer& server) {
              // The number in this reply is the one make typed into the field. The route is for
              // the look-up's path, not for one invoice id.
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
              // Roles and contact details may be missing or empty here; the name is what counts as
              // content.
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
              // One product is enough and needed: with none, the empty text would be right, and
              // the test requires it to be hidden after the Retry.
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
              // A count still in progress, so it has a start time and null for its completion.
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
              // The note has no lines, which is enough because the content looked for is the
              // header.
              server.on("GET", "/api/v1/procurement/grns/g1",
                        FakeReply::ok({{"id", "g1"}, {"grn_number", "GRN-1"}, {"supplier_name", "Ravi Traders"},
                                       {"lines", Json::array()}}));
          },
          "/api/v1/procurement/grns/g1", "grn_detail_error", QString(), "grn_detail_header"}},
        {"invoice",
         {[](AppServices& s) { return new InvoiceDetailScreen(s, QStringLiteral("inv-1")); },
          [](FakeApiServer& server) {
              // The amounts fit together without discount or tax: 495.00 less 0 plus 0 is 495.00.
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
              // The form is given its product by whoever opens it and loads only the batches, so
              // an id and a name are set here and no product route is needed.
              Product product;
              product.id = QStringLiteral("p-1");
              product.name = QStringLiteral("Cattle Feed");
              return new StockCountLineFormScreen(s, QStringLiteral("sc1"), product);
          },
          [](FakeApiServer& server) {
              // One batch, so that the drop-down is the content and the "no batches" text stays
              // hidden.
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
              // The error key ends in "_retry" and names the button, so failureIn() takes the
              // button's parent as the failure. The button for assigning a plan plays the part of
              // the empty state: it must not be offered beside a failure, nor once a subscription
              // has been loaded.
              server.on("GET", "/api/v1/platform/tenants/t-1/subscription", FakeReply::ok(tenantSubscription()));
              server.on("GET", "/api/v1/platform/tenants/t-1/subscription/payments",
                        FakeReply::ok({{"payments", Json::array()}, {"total", 0}}));
          },
          "/api/v1/platform/tenants/t-1/subscription", "tenant_billing_error_retry",
          "tenant_billing_assign_plan_button", "tenant_billing_subscription_card"}},
        {"console plans",
         {signedInToConsole([](AppServices& s) { return new SubscriptionPlansScreen(s); }),
          [](FakeApiServer& server) {
              // A single plan keeps the empty text away and gives a plan name to find.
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
              // The figures agree: 5 used of 10 is 50 percent. One metric gives one bar as the
              // content.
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
              // The view has no empty text to check. Its tabs are the content, and they must be
              // absent while the failure is on view.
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
              // One category gives a row name to find, while brands may stay empty.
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
        // Views that say whether they load, and reload on a button of their own.
        {"product detail",
         {[](AppServices& s) { return new ProductDetailScreen(s, QStringLiteral("p-1")); },
          [](FakeApiServer& server) { server.on("GET", productPath, FakeReply::ok(namedProduct("Cattle Feed"))); },
          productPath, "product_detail_error", QString(), "product_detail_cards", loadingOf<ProductDetailScreen>,
          ReloadCase{productPath, namedProduct,
                     [](QWidget* screen) { click(screen, "product_detail_refresh_button"); }, titleOf}}},
        {"categories and brands, the brands failing",
         {[](AppServices& s) { return new MasterDataScreen(s); },
          [](FakeApiServer& server) {
              // The categories are answered well and the brands fail, yet the failure is looked
              // for in the categories' box: the two requests count as one load, and half of it
              // must not be shown as an empty list.
              server.on("GET", "/api/v1/categories/all", FakeReply::ok(noRows("categories")));
              server.on("GET", "/api/v1/brands/all", FakeReply::ok(noRows("brands")));
          },
          "/api/v1/brands/all", "master_data_categories_error", "master_data_categories_empty",
          "master_data_categories_empty", loadingOf<MasterDataScreen>}},
        {"tax profiles",
         {[](AppServices& s) { return new TaxProfileScreen(s); },
          [](FakeApiServer& server) {
              server.on("GET", "/api/v1/tax-profiles/all", FakeReply::ok(noRows("tax_profiles")));
          },
          "/api/v1/tax-profiles/all", "tax_profile_error", "tax_profile_empty", "tax_profile_empty",
          loadingOf<TaxProfileScreen>}},
        {"locations",
         {[](AppServices& s) { return new LocationScreen(s); },
          [](FakeApiServer& server) { server.on("GET", "/api/v1/locations/all", FakeReply::ok(noRows("locations"))); },
          "/api/v1/locations/all", "location_error", "location_empty", "location_empty", loadingOf<LocationScreen>}},
        {"supplier detail",
         {[](AppServices& s) { return new SupplierDetailScreen(s, QStringLiteral("s1")); },
          [](FakeApiServer& server) {
              // The supplier itself is answered well and the ledger fails, so this also checks
              // that a page with half its data shows the failure and no ledger count.
              server.on("GET", supplierPath, FakeReply::ok(namedSupplier("Erode Feed Mills")));
              server.on("GET", supplierPath + "/ledger", FakeReply::ok(noRows("entries")));
          },
          supplierPath + "/ledger", "supplier_detail_error", QString(), "supplier_ledger_count",
          loadingOf<SupplierDetailScreen>,
          ReloadCase{supplierPath, namedSupplier, [](QWidget* screen) { click(screen, "supplier_refresh_button"); },
                     titleOf}}},
        {"customer ledger",
         {[](AppServices& s) { return new CustomerLedgerScreen(s, QStringLiteral("c1")); },
          [](FakeApiServer& server) {
              // The same split as for the supplier: the customer's record arrives, the ledger
              // fails, and the tabs must not appear.
              server.on("GET", customerPath, FakeReply::ok(namedCustomer("Murugesan Dairy Farm")));
              server.on("GET", customerPath + "/ledger", FakeReply::ok(noRows("entries")));
          },
          customerPath + "/ledger", "customer_ledger_error", QString(), "customer_ledger_tabs",
          loadingOf<CustomerLedgerScreen>,
          ReloadCase{customerPath, namedCustomer,
                     [](QWidget* screen) { click(screen, "customer_ledger_refresh_button"); }, titleOf}}},
        {"financial years",
         {[](AppServices& s) { return new DocSeriesScreen(s); },
          [](FakeApiServer& server) {
              // The series path contains the id of the year in the first reply, so namedYears()
              // and the route on the next line have to agree on fy-1.
              server.on("GET", yearsPath, FakeReply::ok(namedYears("FY2526")));
              server.on("GET", yearsPath + "/fy-1/document-series", FakeReply::ok(noRows("document_series")));
          },
          yearsPath, "financial_years_error", QString(), "financial_year_dropdown",
          [](QWidget* screen) {
              // The view has a loading flag for the years and one for the series. Either one
              // counts, since stopping at the years would call the view loaded while its series
              // are still on their way.
              auto* series = static_cast<DocSeriesScreen*>(screen);
              return series->isLoadingYears() || series->isLoadingSeries();
          },
          ReloadCase{yearsPath, namedYears,
                     [](QWidget* screen) { detach(static_cast<DocSeriesScreen*>(screen)->loadYears()); },
                     [](QWidget* screen) {
                         const QString key = QStringLiteral("financial_year_dropdown");
                         // More than one box may carry this object name, so the visible one is
                         // read. An entry begins with the year's label, and the text before " ("
                         // is kept: an entry reading "Newer (...)" gives "Newer".
                         for (auto* years : screen->findChildren<QComboBox*>(key)) {
                             if (years->isVisibleTo(screen))
                                 return years->itemText(0).section(QStringLiteral(" ("), 0, 0);
                         }
                         // With no visible box the name is empty, which cannot equal any name the
                         // test waits for.
                         return QString();
                     }}}},
    };
    return cases;
}

// ---- Searched lists

// One record of a list's reply, named by its id; version changes what its row shows.
using RecordJson = std::function<Json(const std::string& id, int version)>;

struct ListCase {
    std::function<QWidget*(AppServices&)> make;
    // The list's request without its query. The replies are routed by this path alone, so they are
    // the same whatever text is searched for.
    QString path;
    // Must be the key the screen reads its rows from; reply() puts the records under it.
    const char* listKey;  // the reply's array
    // The tests add a suffix to it: "staff" leads to "staff_error", "staff_error_text",
    // "staff_error_retry" and "staff_results_empty".
    QString prefix;       // the list's object names
    // Called by reply() once for each record. The same id and version must give the same record,
    // so that a reload can leave a row unchanged.
    RecordJson record;
    // Routes for what the screen reads beside its list; none when empty.
    std::function<void(FakeApiServer&)> prepare = {};
};

const QString consoleTenant = QStringLiteral("t-1");
// Built from the constant above it when the program starts; constants in one file are set in the
// order they are written, so the two must not change places.
const QString consoleTenantPath = "/api/v1/platform/tenants/" + consoleTenant;

// The name shows both parts: staffJson("b", 2) is displayed as "Staff b v2". The focus test raises
// the version to make a known row differ from what is on view.
Json staffJson(const std::string& id, int version)
{
    return {{"id", id}, {"username", id}, {"display_name", "Staff " + id + " v" + std::to_string(version)},
            {"status", "ACTIVE"}};
}

// The id goes into the number and the version into the supplier's name, so a row can change
// without becoming another record.
Json grnJson(const std::string& id, int version)
{
    return {{"id", id}, {"grn_number", "GRN-" + id}, {"supplier_name", "Mill v" + std::to_string(version)},
            {"posted_at", "2026-01-05T10:00:00Z"}};
}

// The buyer's name carries the version; number, total and status stay the same across reloads.
Json invoiceJson(const std::string& id, int version)
{
    return {{"id", id},
            {"invoice_number", "INV-" + id},
            {"customer_name", "Buyer v" + std::to_string(version)},
            {"grand_total", "100.00"},
            {"payment_status", "PAID"},
            {"finalized_at", "2026-01-05T10:00:00Z"}};
}

// Serves both the customer list and the customer picker, which read the same path and the same
// fields.
Json customerJson(const std::string& id, int version)
{
    return {{"id", id}, {"customer_code", "C-" + id}, {"name", "Farmer v" + std::to_string(version)},
            {"phone", nullptr}, {"balance", "0"}, {"customer_type", "FARMER"}};
}

// Shared by the supplier list and the supplier picker in the same way.
Json supplierJson(const std::string& id, int version)
{
    return {{"id", id}, {"supplier_code", "S-" + id}, {"name", "Mill v" + std::to_string(version)},
            {"phone", nullptr}, {"payable", "0"}, {"gstin", nullptr}};
}

// The product list reads this record as it stands; the product picker gets it wrapped by
// productHitJson().
Json productJson(const std::string& id, int version)
{
    return {{"id", id}, {"sku", "SKU-" + id}, {"name", "Feed v" + std::to_string(version)},
            {"selling_price", "450.00"}, {"active", true}};
}

Json auditEntryJson(const std::string& id, int version)
{
    return {{"id", id}, {"action_code", "PRICE_OVERRIDE"}, {"entity_type", "INVOICE"},
            {"actor_name", "Cashier v" + std::to_string(version)}, {"created_at", "2026-01-05T10:00:00Z"}};
}

// The id is one level down, inside "product", so the picker's rows must take their identity from
// there and not from the hit.
Json productHitJson(const std::string& id, int version)
{
    return {{"product", productJson(id, version)}, {"match_type", "NAME"}};
}

Json tenantUserJson(const std::string& id, int version)
{
    return {{"id", id}, {"username", id}, {"display_name", "User v" + std::to_string(version)}, {"status", "ACTIVE"}};
}

// The shop's device list and the console's tenant devices read the same shape from different
// paths. The uuid follows the id, so two records never share one.
Json deviceJson(const std::string& id, int version)
{
    return {{"id", id},
            {"device_uuid", "uuid-" + id},
            {"security_state", "TRUSTED"},
            {"registered_at", "2026-01-05T10:00:00Z"},
            {"display_name", "Counter v" + std::to_string(version)},
            {"platform", "WINDOWS"},
            {"status", "ACTIVE"}};
}

// The product list shows each product's stock beside it, from the stock summary read after each search.
void routeStockSummary(FakeApiServer& server)
{
    // A standing route and not a single reply, because the tests search the product list two or
    // three times. With no stock rows, the products' own records are what tells the rows apart.
    server.on("GET", "/api/v1/reports/stock-summary",
              FakeReply::ok({{"products", Json::array()}, {"low_stock_count", 0}, {"out_of_stock_count", 0}}));
}

// Each case runs in the four list tests, looked up again by its key. The lists differ in path,
// array key and object names, and the tests rely on them behaving alike in everything else. The
// two console lists sign in first through signedInToConsole().
const std::map<QString, ListCase>& listCases()
{
    static const std::map<QString, ListCase> cases{
        {"staff", {[](AppServices& s) { return new StaffListScreen(s); }, "/api/v1/users", "users", "staff", staffJson}},
        {"grn history",
         {[](AppServices& s) { return new GrnHistoryScreen(s); }, "/api/v1/procurement/grns", "grns", "grn_history",
          grnJson}},
        {"invoice history",
         {[](AppServices& s) { return new InvoiceHistoryScreen(s); }, "/api/v1/pos/invoices/history", "invoices",
          "invoice_history", invoiceJson}},
        {"customers",
         {[](AppServices& s) { return new CustomerListScreen(s); }, "/api/v1/customers", "customers", "customer",
          customerJson}},
        {"customer picker",
         {[](AppServices& s) { return new CustomerPickerScreen(s); }, "/api/v1/customers", "customers",
          "customer_search", customerJson}},
        {"suppliers",
         {[](AppServices& s) { return new SupplierListScreen(s); }, "/api/v1/suppliers", "suppliers", "supplier",
          supplierJson}},
        {"supplier picker",
         {[](AppServices& s) { return new SupplierPickerScreen(s); }, "/api/v1/suppliers", "suppliers",
          "supplier_picker", supplierJson}},
        {"products",
         {[](AppServices& s) { return new ProductListScreen(s); }, "/api/v1/products", "products", "product_list",
          productJson, routeStockSummary}},
        {"audit log",
         {[](AppServices& s) { return new AuditLogScreen(s); }, "/api/v1/audit-logs", "entries", "audit_log",
          auditEntryJson}},
        {"product picker",
         {[](AppServices& s) { return new ProductPickerScreen(s); }, "/api/v1/products/search", "results",
          "product_picker", productHitJson}},
        {"tenant users",
         {signedInToConsole([](AppServices& s) { return new TenantUsersTab(s, consoleTenant); }),
          consoleTenantPath + "/users", "users", "platform_user", tenantUserJson}},
        {"devices",
         {[](AppServices& s) { return new DeviceManagementScreen(s); }, "/api/v1/devices", "devices", "device",
          deviceJson}},
        {"tenant devices",
         {signedInToConsole([](AppServices& s) { return new TenantDevicesTab(s, consoleTenant); }),
          consoleTenantPath + "/devices", "devices", "platform_device", deviceJson}},
    };
    return cases;
}

Json reply(const ListCase& list, const std::vector<std::pair<std::string, int>>& records)
{
    // Started as an array so that no records gives [] and not null. Records keep the order they
    // are passed in, which the focus test uses to move a row. For the staff list, records a and b
    // give {"users": [a, b], "total": 2}.
    Json rows = Json::array();
    for (const auto& [id, version] : records)
        rows.push_back(list.record(id, version));
    // The lists that page read the total beside their rows.
    return {{list.listKey, rows}, {"total", rows.size()}};
}


// ---- What is on view

bool shownIn(QWidget* screen, const QString& key)
{
    // An empty key means the view has no such widget. Without this check findChildren() would take
    // a null name as "any name" and match nearly everything in the view.
    if (key.isEmpty())
        return false;
    for (QWidget* widget : screen->findChildren<QWidget*>(key)) {
        // isVisibleTo() asks whether the widget would show if the screen did, so the answer does
        // not depend on the window being on the display. Several widgets may share a name, and one
        // visible is enough.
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
        // Any other kind of widget counts as soon as it is visible. An item view can be visible
        // and blank, so it needs a model with at least one row. Unlike shownIn(), there is no
        // check for an empty key, so a case has to name its content.
        auto* view = qobject_cast<QAbstractItemView*>(widget);
        if (!view || (view->model() && view->model()->rowCount() > 0))
            return true;
    }
    return false;
}

// The failure on view named key: the box itself, or the box whose "Retry" is named key.
QWidget* failureIn(QWidget* screen, const QString& key)
{
    for (QWidget* widget : screen->findChildren<QWidget*>(key)) {
        // A key such as "tenant_billing_error_retry" names the button, and its parent is then the
        // box with the message. The match is on a visible widget, so a failure named by its Retry
        // is not found while that button is hidden.
        if (widget->isVisibleTo(screen))
            return qobject_cast<QPushButton*>(widget) ? widget->parentWidget() : widget;
    }
    return nullptr;
}

// The "Retry" of the failure on view.
QPushButton* retryIn(QWidget* screen, const QString& errorKey)
{
    // Looks inside the failure on view and not in the whole screen, so a Retry that belongs to
    // another part of the view is not taken for this one.
    QWidget* failure = failureIn(screen, errorKey);
    if (!failure)
        return nullptr;
    for (QPushButton* button : failure->findChildren<QPushButton*>()) {
        // Found by its text, so the label "Retry" is part of what these tests fix. A button that
        // exists but is hidden counts as absent, which is what the refusal test relies on.
        if (button->text() == QLatin1String("Retry") && button->isVisibleTo(screen))
            return button;
    }
    return nullptr;
}

// The texts the failure on view shows.
QString messageIn(QWidget* screen, const QString& errorKey)
{
    QStringList texts;
    if (QWidget* failure = failureIn(screen, errorKey)) {
        // Labels alone are gathered, so the button's own "Retry" cannot pass for a message. Hidden
        // and empty labels are left out, and an empty result means the failure says nothing.
        for (QLabel* label : failure->findChildren<QLabel*>()) {
            if (label->isVisibleTo(screen) && !label->text().isEmpty())
                texts << label->text();
        }
    }
    return texts.join(QLatin1Char('\n'));
}

// The console lines printed during a row.
QStringList& printedLines()
{
    // Returned by reference: keepPrinted() adds to it, init() clears it, and shownOutsideTheView()
    // searches it.
    static QStringList lines;
    return lines;
}

// Set by init() and put back by cleanup(). It is a plain variable because a message handler is a
// bare function and has no object to keep it in.
QtMessageHandler previousMessageHandler = nullptr;

void keepPrinted(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // The line is kept and then passed on, so the messages still reach the test's normal output.
    printedLines() << message;
    if (previousMessageHandler)
        previousMessageHandler(type, context, message);
}

FakeReply failureReply(bool unreadableReply, int status)
{
    // For an unreadable reply the status is not used: the server answers 200 with a page of HTML,
    // so the failure arises when the body is read and not from the status.
    return unreadableReply ? unreadable() : FakeReply::error(status, "SERVER_FAULT", "Try again shortly");
}

}  // namespace

// Each test row gets its own server, services and window, so no route, session or page is left
// over from the row before. init() starts the server, a test sets its replies, and open() then
// builds the services, the window and the view. Routes have to be set before open(), since a view
// may ask for its data as soon as it is built.
class LoadViewsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeApiServer> m_server;
    // Points at the address of m_server, so it is made after the server listens and destroyed
    // before it.
    std::unique_ptr<TestServices> m_services;
    // Holds the view under test, which uses the services; cleanup() therefore destroys it first.
    std::unique_ptr<TestWindow> m_window;

    // Opens what make builds, signed in to the shop, with the console's sign-in at hand.
    QWidget* open(const std::function<QWidget*(AppServices&)>& make)
    {
        // Routed for each view, though it is the console cases that use it: their make signs in
        // before it builds the view.
        m_server->on("POST", "/api/v1/platform/auth/login",
                     FakeReply::ok({{"access_token", "pa"}, {"refresh_token", "pr"}, {"display_name", "Anitha"}}));
        m_services = std::make_unique<TestServices>(m_server->baseUrl());
        // The session has to be in place before make runs, so that the view's first request is
        // made as a signed-in user.
        m_services->holdSession(QStringLiteral("shop-access"));
        m_window = std::make_unique<TestWindow>(QSize(1100, 900));
        // A blank page is put at the bottom first, so the view under test is pushed over another
        // page.
        m_window->navigator().pushAndRemoveAll(new QWidget);
        // The first star reaches the TestServices, the second the AppServices they hold.
        QWidget* screen = make(**m_services);
        (void)m_window->navigator().push(screen);
        // Needed for the focus tests, as a widget gets the keyboard focus only in an active
        // window. Activation may come later, so those tests wait for the focus.
        m_window->window().activateWindow();
        return screen;
    }

    // Opens the view with its first load of failingPath answered by failure.
    QWidget* openFailing(const ViewCase& viewCase, const FakeReply& failure)
    {
        // The single failing reply is used before the standing one that serve() has set, so the
        // first request fails and the next succeeds. Both must be in place before open() starts
        // the load.
        viewCase.serve(*m_server);
        m_server->once("GET", viewCase.failingPath, failure);
        return open(viewCase.make);
    }

    QWidget* openList(const ListCase& list)
    {
        // Calling an empty std::function throws, so lists without further requests skip it. The
        // reply for the list's own path is left to the test.
        if (list.prepare)
            list.prepare(*m_server);
        return open(list.make);
    }

    // What a load's failure showed outside its view: the error hook's console line and any message
    // bar (the hook's "Unexpected error" among them); empty when nothing.
    QString shownOutsideTheView() const
    {
        // Other lines printed during the row, such as warnings, are left out, so they do not fail
        // it. What remains is returned as text so that a failed check can show it.
        QStringList found = printedLines().filter(QStringLiteral("Uncaught error"));
        if (const MessageBar* bar = m_window->messages().current())
            found << QStringLiteral("a message bar: ") + bar->text;
        return found.join(QLatin1Char('\n'));
    }

    // The failures of a first load that a second try may end, for each named view.
    template <class Cases>
    static void addFailureRows(const Cases& cases)
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("unreadable");
        QTest::addColumn<int>("status");
        // Three rows for each case. "staff 503" carries the name "staff", false and 503, while
        // "staff unreadable" carries true and a status of 200 that failureReply() does not use.
        // Just the name is taken from the case, so the same code serves both tables.
        for (const auto& [name, viewCase] : cases) {
            QTest::newRow(qPrintable(name + " unreadable")) << name << true << 200;
            QTest::newRow(qPrintable(name + " 503")) << name << false << 503;
            QTest::newRow(qPrintable(name + " 500 not marked retryable")) << name << false << 500;
        }
    }

    // ---- Searched lists

    static SearchedListBase* panelOf(QWidget* screen) { return screen->findChild<SearchedListBase*>(); }

    // The rows on view, in order.
    static std::vector<QWidget*> rowsOf(QWidget* screen)
    {
        std::vector<QWidget*> rows;
        // The screen must contain a searched list, as the panel is used without a null check.
        // Reading the layout and not the children gives the rows in the order they are shown.
        QLayout* layout = panelOf(screen)->rowsLayout();
        for (int i = 0; i < layout->count(); ++i) {
            // An item that is a spacer has no widget. isHidden() is true for a row hidden on
            // purpose, whether or not the window itself is on the display.
            QWidget* row = layout->itemAt(i)->widget();
            if (row && !row->isHidden())
                rows.push_back(row);
        }
        return rows;
    }

    // Finds what a Tab would reach in a row: the row itself if it takes the focus, otherwise its
    // first child that does. The policy is tested by its Tab bit, so StrongFocus passes and
    // ClickFocus does not. Null means the row cannot be reached, which the caller checks.
    static QWidget* focusTargetOf(QWidget* row)
    {
        if (row->focusPolicy() != Qt::NoFocus)
            return row;
        for (QWidget* child : row->findChildren<QWidget*>()) {
            if (child->focusPolicy() & Qt::TabFocus)
                return child;
        }
        return nullptr;
    }

    // Gives the place of the row that has the focus, or has it on a widget inside. The result is
    // -1 when nothing has the focus or it is elsewhere, for example in the search field.
    static int focusedRow(QWidget* screen)
    {
        const std::vector<QWidget*> rows = rowsOf(screen);
        QWidget* focused = QApplication::focusWidget();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (focused && (rows[i] == focused || rows[i]->isAncestorOf(focused)))
                return static_cast<int>(i);
        }
        return -1;
    }

private Q_SLOTS:
    void initTestCase() { AppTheme::lightTheme().apply(*qApp); }

    void init()
    {
        // Cleared before the handler goes in, so a row is judged by its own lines.
        printedLines().clear();
        previousMessageHandler = qInstallMessageHandler(keepPrinted);
        m_server = std::make_unique<FakeApiServer>();
        // The server must be listening before open() asks for its address.
        QVERIFY(m_server->listen());
    }

    void cleanup()
    {
        // Taken down in the reverse of the order they depend on each other: the views use the
        // services, and the services talk to the server.
        m_window.reset();
        m_services.reset();
        m_server.reset();
        // Objects given to deleteLater() would otherwise wait for an event loop and could go
        // during the next row. They are deleted here, while their messages are still caught.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Has to match the install in init(). If keepPrinted() stayed in place, the next init()
        // would store it as its own predecessor, and its first message would call itself without
        // end.
        qInstallMessageHandler(previousMessageHandler);
    }

    // ---- Page views

    void aFailedFirstLoadShowsTheFailureWithRetryAndNothingElse_data() { addFailureRows(viewCases()); }
    void aFailedFirstLoadShowsTheFailureWithRetryAndNothingElse()
    {
        QFETCH(QString, name);
        QFETCH(bool, unreadable);
        QFETCH(int, status);
        // The row carries the name alone and the case is looked up here, since a case made of
        // functions is not suited to a test data column.
        const ViewCase& viewCase = viewCases().at(name);
        QWidget* screen = openFailing(viewCase, failureReply(unreadable, status));

        // Waiting for the button covers the box as well, since retryIn() looks inside the failure
        // on view.
        QTRY_VERIFY(retryIn(screen, viewCase.errorKey));
        if (viewCase.loading)
            QVERIFY(!viewCase.loading(screen));
        QVERIFY(!messageIn(screen, viewCase.errorKey).isEmpty());
        QVERIFY(!shownIn(screen, viewCase.emptyKey));
        QVERIFY(!contentIn(screen, viewCase.contentKey));
        const QString outside = shownOutsideTheView();
        QVERIFY2(outside.isEmpty(), qPrintable(outside));

        // Counted before the click, because a view may have asked more than once by now. The wait
        // below asks for any increase, which proves that the Retry made a new request.
        const int asked = m_server->countOf("GET", viewCase.failingPath);
        retryIn(screen, viewCase.errorKey)->click();
        QTRY_VERIFY(m_server->countOf("GET", viewCase.failingPath) > asked);
        QTRY_VERIFY(contentIn(screen, viewCase.contentKey));
        // The content can be up while another request of the same load is still running, so the
        // end of loading is waited for and not checked at once.
        if (viewCase.loading)
            QTRY_VERIFY(!viewCase.loading(screen));
        QVERIFY(!shownIn(screen, viewCase.errorKey));
        // Where the good reply has no rows, the empty text is the content just waited for and must
        // not be required to be hidden.
        if (viewCase.emptyKey != viewCase.contentKey)
            QVERIFY(!shownIn(screen, viewCase.emptyKey));
        // Checked a second time because the Retry is a new load, which could also report something
        // outside the view.
        const QString afterRetry = shownOutsideTheView();
        QVERIFY2(afterRetry.isEmpty(), qPrintable(afterRetry));
    }

    void aRefusedFirstLoadShowsTheFailureWithoutRetry_data()
    {
        QTest::addColumn<QString>("name");
        // The console shows a refusal's message apart from its failure box; its own tests cover it.
        for (const auto& [name, viewCase] : viewCases()) {
            if (!name.startsWith(QLatin1String("console")))
                QTest::newRow(qPrintable(name)) << name;
        }
    }
    void aRefusedFirstLoadShowsTheFailureWithoutRetry()
    {
        QFETCH(QString, name);
        const ViewCase& viewCase = viewCases().at(name);
        QWidget* screen = openFailing(viewCase, FakeReply::error(403, "FORBIDDEN", "Not allowed here"));

        // Waits for the box, as there is no Retry to wait for. The server's own message must be in
        // it, so the user learns why the view was refused.
        QTRY_VERIFY(shownIn(screen, viewCase.errorKey));
        QVERIFY(messageIn(screen, viewCase.errorKey).contains(QStringLiteral("Not allowed here")));
        QVERIFY(!retryIn(screen, viewCase.errorKey));
        QVERIFY(!shownIn(screen, viewCase.emptyKey));
        QVERIFY(!contentIn(screen, viewCase.contentKey));
        const QString outside = shownOutsideTheView();
        QVERIFY2(outside.isEmpty(), qPrintable(outside));
    }

    void onlyTheLatestLoadIsShownAndTheViewLoadsUntilItComes_data()
    {
        QTest::addColumn<QString>("name");
        // Only cases with a reload of their own take part: product detail, supplier detail,
        // customer ledger and financial years.
        for (const auto& [name, viewCase] : viewCases()) {
            if (viewCase.reloads)
                QTest::newRow(qPrintable(name)) << name;
        }
    }
    void onlyTheLatestLoadIsShownAndTheViewLoadsUntilItComes()
    {
        QFETCH(QString, name);
        const ViewCase& viewCase = viewCases().at(name);
        const ReloadCase& reloads = *viewCase.reloads;
        viewCase.serve(*m_server);
        QWidget* shown = open(viewCase.make);
        // The first load has to be over, so that the replies queued next go to the reloads and not
        // to it.
        QTRY_VERIFY(!viewCase.loading(shown));

        // The newer load is answered first: the older reply, arriving later, is dropped.
        FakeReply older = FakeReply::ok(reloads.named("Older"));
        // A held reply stays at the server until it is released, which lets the test choose the
        // order of answers without timing.
        older.hold = true;
        older.lastOnConnection = true;
        // Single replies are used in the order they are added: the first reload gets "Older" and
        // waits, the second gets "Newer" at once.
        m_server->once("GET", reloads.namedPath, older);
        m_server->once("GET", reloads.namedPath, FakeReply::ok(reloads.named("Newer")));
        reloads.reload(shown);
        // The first request must have reached the server before the second is made; otherwise the
        // two could swap replies.
        QTRY_COMPARE(m_server->heldCount(), 1);
        reloads.reload(shown);
        // The view counts as loaded though the older request is still open, since the newer one
        // has been answered.
        QTRY_VERIFY(!viewCase.loading(shown));
        QCOMPARE(reloads.shownName(shown), "Newer");
        m_server->releaseHeld();
        // Without this wait the next checks could pass before the late reply had arrived. The
        // first load and "Newer" have been read by now too, yet 1 is expected, so the count covers
        // the late reply and not those.
        QTRY_COMPARE(m_server->repliesReadByTheClient(), 1);
        QCOMPARE(reloads.shownName(shown), "Newer");
        QVERIFY(!viewCase.loading(shown));

        // The older load is answered first: the view loads until the newer reply is shown.
        FakeReply stale = FakeReply::ok(reloads.named("Stale"));
        stale.hold = true;
        stale.lastOnConnection = true;
        m_server->once("GET", reloads.namedPath, stale);
        FakeReply latest = FakeReply::ok(reloads.named("Latest"));
        // Both replies are held this time, so the view can be examined between the two answers.
        latest.hold = true;
        m_server->once("GET", reloads.namedPath, latest);
        reloads.reload(shown);
        QTRY_COMPARE(m_server->heldCount(), 1);
        reloads.reload(shown);
        // With both requests at the server, the first one held is certain to be "Stale".
        QTRY_COMPARE(m_server->heldCount(), 2);
        m_server->releaseFirstHeld();
        QTRY_COMPARE(m_server->repliesReadByTheClient(), 2);  // the stale reply has come and gone
        QCOMPARE(m_server->heldCount(), 1);
        // The end of a superseded load must not end the loading state, or the view would look
        // finished with the newer reply still to come.
        QVERIFY(viewCase.loading(shown));
        // What is shown meanwhile is left open: the earlier name may stay or give way, as long as
        // the stale one does not appear.
        QVERIFY(reloads.shownName(shown) != "Stale");
        m_server->releaseHeld();
        QTRY_VERIFY(!viewCase.loading(shown));
        QCOMPARE(reloads.shownName(shown), "Latest");
    }

    // ---- Searched lists

    void aFailedFirstSearchShowsTheFailureWithRetryAndNoEmptyState_data() { addFailureRows(listCases()); }
    void aFailedFirstSearchShowsTheFailureWithRetryAndNoEmptyState()
    {
        QFETCH(QString, name);
        QFETCH(bool, unreadable);
        QFETCH(int, status);
        const ListCase& listCase = listCases().at(name);
        // The single reply is used first whatever the order of these two calls, so the opening
        // search fails and the Retry gets two rows.
        m_server->once("GET", listCase.path, failureReply(unreadable, status));
        m_server->on("GET", listCase.path, FakeReply::ok(reply(listCase, {{"a", 1}, {"b", 1}})));
        QWidget* screen = openList(listCase);

        QTRY_VERIFY(shownIn(screen, listCase.prefix + "_error"));
        QVERIFY(!screen->findChild<QLabel*>(listCase.prefix + "_error_text")->text().isEmpty());
        QVERIFY(!shownIn(screen, listCase.prefix + "_results_empty"));
        auto* retry = screen->findChild<QPushButton*>(listCase.prefix + "_error_retry");
        // The button is looked up by name and may be null, so that is tested before its
        // visibility.
        QVERIFY(retry && retry->isVisibleTo(screen));
        const QString outside = shownOutsideTheView();
        QVERIFY2(outside.isEmpty(), qPrintable(outside));

        retry->click();
        QTRY_COMPARE(rowsOf(screen).size(), std::size_t(2));
        // The rows and the hiding of the failure need not come in the same step, so this is waited
        // for as well.
        QTRY_VERIFY(!shownIn(screen, listCase.prefix + "_error"));
        QVERIFY(!shownIn(screen, listCase.prefix + "_results_empty"));
        const QString afterRetry = shownOutsideTheView();
        QVERIFY2(afterRetry.isEmpty(), qPrintable(afterRetry));
    }

    void aRefusedFirstSearchShowsTheFailureWithoutRetry_data()
    {
        QTest::addColumn<QString>("name");
        for (const auto& [name, listCase] : listCases())
            QTest::newRow(qPrintable(name)) << name;
    }
    void aRefusedFirstSearchShowsTheFailureWithoutRetry()
    {
        QFETCH(QString, name);
        const ListCase& listCase = listCases().at(name);
        // No standing reply is set for the list, as a refusal offers no Retry and the test makes
        // no second search.
        m_server->once("GET", listCase.path, FakeReply::error(403, "FORBIDDEN", "Not allowed here"));
        QWidget* screen = openList(listCase);

        QTRY_VERIFY(shownIn(screen, listCase.prefix + "_error"));
        QVERIFY(screen->findChild<QLabel*>(listCase.prefix + "_error_text")->text().contains("Not allowed here"));
        // The button may exist in the list's error box; what matters is that it is not on view.
        QVERIFY(!shownIn(screen, listCase.prefix + "_error_retry"));
        QVERIFY(!shownIn(screen, listCase.prefix + "_results_empty"));
        const QString outside = shownOutsideTheView();
        QVERIFY2(outside.isEmpty(), qPrintable(outside));
    }

    // Rows shown, then a search for another text fails: no row of the earlier text is left to
    // choose, and the failure is not the empty state.
    void aFailedSearchForAnotherTextLeavesNoRow_data()
    {
        QTest::addColumn<QString>("name");
        for (const auto& [name, listCase] : listCases())
            QTest::newRow(qPrintable(name)) << name;
    }
    void aFailedSearchForAnotherTextLeavesNoRow()
    {
        QFETCH(QString, name);
        const ListCase& listCase = listCases().at(name);
        m_server->once("GET", listCase.path, FakeReply::ok(reply(listCase, {{"a", 1}, {"b", 1}})));
        QWidget* screen = openList(listCase);
        QTRY_COMPARE(rowsOf(screen).size(), std::size_t(2));

        // Queued once the first rows are up, so it can go to nothing but the next search.
        m_server->once("GET", listCase.path, failureReply(false, 503));
        // Each of these screens must pass its focus on to its search field, which is how the tests
        // find that field without knowing its name.
        auto* field = qobject_cast<QLineEdit*>(screen->focusProxy());
        QVERIFY(field);
        field->setText(QStringLiteral("another text"));
        QTRY_VERIFY(shownIn(screen, listCase.prefix + "_error"));
        // One request for opening the screen and one for the new text: the failed search is not
        // repeated on its own.
        QCOMPARE(m_server->countOf("GET", listCase.path), 2);
        // Checked at once and not waited for: when the failure shows, the old rows must already be
        // gone.
        QCOMPARE(rowsOf(screen).size(), std::size_t(0));
        QVERIFY(!shownIn(screen, listCase.prefix + "_results_empty"));
    }

    void aReloadKeepsTheFocusOnItsRowOrItsNeighbour_data()
    {
        QTest::addColumn<QString>("name");
        for (const auto& [name, listCase] : listCases())
            QTest::newRow(qPrintable(name)) << name;
    }
    void aReloadKeepsTheFocusOnItsRowOrItsNeighbour()
    {
        QFETCH(QString, name);
        const ListCase& listCase = listCases().at(name);
        m_server->once("GET", listCase.path,
                       FakeReply::ok(reply(listCase, {{"a", 1}, {"b", 1}, {"c", 1}, {"d", 1}})));
        QWidget* screen = openList(listCase);
        QTRY_COMPARE(rowsOf(screen).size(), std::size_t(4));

        // Row 1 is "b", with neighbours on both sides, so its place differs from the first and the
        // last.
        QWidget* target = focusTargetOf(rowsOf(screen)[1]);
        QVERIFY(target);
        target->setFocus(Qt::TabFocusReason);
        // The focus arrives once the window is active, which may take a moment after open().
        QTRY_COMPARE(focusedRow(screen), 1);

        // "b" changes, so its row is made anew, at another place: neither first nor where it was.
        m_server->once("GET", listCase.path,
                       FakeReply::ok(reply(listCase, {{"a", 1}, {"c", 1}, {"b", 2}, {"d", 1}, {"e", 1}})));
        auto* field = qobject_cast<QLineEdit*>(screen->focusProxy());
        QVERIFY(field);
        // Set from code and not typed, since typing would need the focus in the field and take it
        // off the row. The routes ignore the query, so a single space is enough of a change.
        field->setText(QStringLiteral(" "));  // a changed query searches after the delay
        QTRY_COMPARE(m_server->countOf("GET", listCase.path), 2);
        QTRY_COMPARE(rowsOf(screen).size(), std::size_t(5));
        // The new order is a, c, b, d, e. The focus follows "b" from place 1 to 2; staying at 1
        // would mean the place was kept and not the record.
        QTRY_COMPARE(focusedRow(screen), 2);

        // "b" has gone: the focus goes to the row now in its place, not the first or the last.
        m_server->once("GET", listCase.path,
                       FakeReply::ok(reply(listCase, {{"a", 1}, {"c", 1}, {"d", 1}, {"e", 1}})));
        // Back to the empty text, which differs from the space and so starts the third search.
        field->setText(QString());
        QTRY_COMPARE(m_server->countOf("GET", listCase.path), 3);
        QTRY_COMPARE(rowsOf(screen).size(), std::size_t(4));
        // The order is now a, c, d, e. "b" was at place 2, where "d" is now; the first row would
        // be 0 and the last 3.
        QTRY_COMPARE(focusedRow(screen), 2);
    }
};

}  // namespace trovel::test

QTEST_MAIN(trovel::test::LoadViewsTest)
#include "test_load_views.moc"
