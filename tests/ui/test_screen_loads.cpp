// The load rules every list and detail screen shares: only the latest load is shown and its
// spinner ends last, and a reply that cannot be read, or a 503, is the screen's error state with "Retry".
#include "core/async/detach.h"
#include "core/session/secure_storage.h"
#include "core/theme/app_theme.h"
#include "core/ui/navigator.h"
#include "core/widgets/error_box.h"
#include "fake_api_server.h"
#include "features/customers/customer_ledger_screen.h"
#include "features/docseries/doc_series_screen.h"
#include "features/products/location_screen.h"
#include "features/products/master_data_screen.h"
#include "features/products/product_detail_screen.h"
#include "features/products/tax_profile_screen.h"
#include "features/supplier/supplier_detail_screen.h"
#include "test_app.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <map>
#include <optional>

namespace trovel::test {

namespace {

// The ids in these paths are also the ones given to the screen constructors and put in the replies
// below. They have to change together, or a screen asks for a path with no reply set on it.
const QString productPath = QStringLiteral("/api/v1/products/p-1");
const QString supplierPath = QStringLiteral("/api/v1/suppliers/s1");
const QString customerPath = QStringLiteral("/api/v1/customers/c1");
const QString yearsPath = QStringLiteral("/api/v1/financial-years");

// Only the name is a parameter, so two replies for the same product can be told apart by what the
// screen shows. The signature fits ReloadCase::named, which lets the function itself be stored
// there.
Json product(const std::string& name)
{
    return {{"id", "p-1"},
            {"sku", "CF-50"},
            {"name", name},
            {"category_id", "cat-1"},
            {"brand_id", "brand-1"},
            {"default_sale_uom_id", "uom-bag"},
            {"default_purchase_uom_id", "uom-bag"},
            {"base_inventory_uom_id", "uom-kg"},
            {"hsn_code", "23099010"},
            {"tax_profile_id", "tax-5"},
            {"pack_size", "25"},
            {"mrp", "120"},
            {"selling_price", "110.5"},
            {"batch_required", true},
            {"active", true},
            {"barcodes", Json::array()},
            {"aliases", Json::array()}};
}

Json supplier(const std::string& name)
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

Json customer(const std::string& name)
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

// The extra pair of braces makes the value a list with one year in it. Its id, fy-1, is part of
// the document-series path served below, so the two must stay equal.
Json years(const std::string& label)
{
    return {{"financial_years",
             {{{"id", "fy-1"},
               {"label", label},
               {"status", "OPEN"},
               {"start_date", "2025-04-01T00:00:00"},
               {"end_date", "2026-03-31T00:00:00"}}}}};
}

Json noRows(const char* key) { return {{key, Json::array()}}; }

// The status is 200 on purpose: the load can fail only when the body is read, not on the status
// code.
FakeReply unreadable() { return FakeReply::raw(200, "<html>Bad gateway</html>", "text/html"); }

template <class Screen>
bool loadingOf(QWidget* screen)
{
    // The cast is unchecked, so a case must pair loadingOf with the same screen class that its
    // make function builds.
    return static_cast<Screen*>(screen)->isLoading();
}

QString titleOf(QWidget* screen) { return screen->findChild<QLabel*>(QStringLiteral("title_bar_title"))->text(); }

void click(QWidget* screen, const char* key) { screen->findChild<QToolButton*>(QLatin1String(key))->click(); }

// How a screen with a reload of its own is reloaded, and what it shows: the request that names
// what is shown, its reply naming it, and the name on view.
struct ReloadCase {
    // Has to be the request whose reply carries the name, because the latest-load test holds and
    // delays replies on this path alone.
    QString namedPath;
    std::function<Json(const std::string&)> named;
    std::function<void(QWidget*)> reload;
    // Returns the bare name, since the test compares it for equality with words such as "Newer".
    std::function<QString(QWidget*)> shownName;
};

// One screen as these rules see it.
struct ScreenCase {
    std::function<QWidget*(AppServices&)> make;
    std::function<bool(QWidget*)> loading;
    std::function<void(FakeApiServer&)> serve;  // good replies to every request of a load
    // Object name of an ErrorBox. The failure test looks it up by that type to reach its message
    // and Retry button.
    QString errorKey;
    // It must also be a widget that a good load does show, because the same test waits for it to
    // appear after Retry.
    QString falseStateKey;  // what an unreadable reply must not leave on view
    // Must be one of the paths that serve() answers. The broken reply is given once, and the
    // request made by Retry then falls back to the good one.
    QString brokenPath;     // the request whose reply cannot be read
    // Left empty for a screen without a reload of its own, which keeps it out of the latest-load
    // test.
    std::optional<ReloadCase> reloads;
};

// The map is built on the first call and lives to the end of the run, so references into it stay
// valid. Its keys double as test row names: a row carries just the key, and the test looks the
// case up again with at().
const std::map<QString, ScreenCase>& screenCases()
{
    static const std::map<QString, ScreenCase> cases{
        {"product detail",
         {[](AppServices& s) { return new ProductDetailScreen(s, QStringLiteral("p-1")); },
          loadingOf<ProductDetailScreen>,
          [](FakeApiServer& server) { server.on("GET", productPath, FakeReply::ok(product("Cattle Feed"))); },
          "product_detail_error", "product_detail_cards", productPath,
          ReloadCase{productPath, product, [](QWidget* screen) { click(screen, "product_detail_refresh_button"); },
                     titleOf}}},
        {"categories and brands",
         {[](AppServices& s) { return new MasterDataScreen(s); }, loadingOf<MasterDataScreen>,
          [](FakeApiServer& server) {
              // Both lists are answered, but the row breaks the brands reply and expects the error
              // on the categories side. One unreadable half must not leave "no categories" on
              // view.
              server.on("GET", "/api/v1/categories/all", FakeReply::ok(noRows("categories")));
              server.on("GET", "/api/v1/brands/all", FakeReply::ok(noRows("brands")));
          },
          "master_data_categories_error", "master_data_categories_empty", "/api/v1/brands/all", std::nullopt}},
        {"tax profiles",
         {[](AppServices& s) { return new TaxProfileScreen(s); }, loadingOf<TaxProfileScreen>,
          [](FakeApiServer& server) {
              server.on("GET", "/api/v1/tax-profiles/all", FakeReply::ok(noRows("tax_profiles")));
          },
          "tax_profile_error", "tax_profile_empty", "/api/v1/tax-profiles/all", std::nullopt}},
        {"locations",
         {[](AppServices& s) { return new LocationScreen(s); }, loadingOf<LocationScreen>,
          [](FakeApiServer& server) { server.on("GET", "/api/v1/locations/all", FakeReply::ok(noRows("locations"))); },
          "location_error", "location_empty", "/api/v1/locations/all", std::nullopt}},
        {"supplier detail",
         {[](AppServices& s) { return new SupplierDetailScreen(s, QStringLiteral("s1")); },
          loadingOf<SupplierDetailScreen>,
          [](FakeApiServer& server) {
              // The supplier itself reads well in the failure test and only its ledger is broken,
              // so a half-successful load still has to end as an error without a ledger count.
              server.on("GET", supplierPath, FakeReply::ok(supplier("Erode Feed Mills")));
              server.on("GET", supplierPath + "/ledger", FakeReply::ok(noRows("entries")));
          },
          "supplier_detail_error", "supplier_ledger_count", supplierPath + "/ledger",
          ReloadCase{supplierPath, supplier, [](QWidget* screen) { click(screen, "supplier_refresh_button"); },
                     titleOf}}},
        {"customer ledger",
         {[](AppServices& s) { return new CustomerLedgerScreen(s, QStringLiteral("c1")); },
          loadingOf<CustomerLedgerScreen>,
          [](FakeApiServer& server) {
              server.on("GET", customerPath, FakeReply::ok(customer("Murugesan Dairy Farm")));
              server.on("GET", customerPath + "/ledger", FakeReply::ok(noRows("entries")));
          },
          "customer_ledger_error", "customer_ledger_tabs", customerPath + "/ledger",
          ReloadCase{customerPath, customer, [](QWidget* screen) { click(screen, "customer_ledger_refresh_button"); },
                     titleOf}}},
        {"financial years",
         {[](AppServices& s) { return new DocSeriesScreen(s); },
          [](QWidget* screen) {
              // Years and series have separate loading flags. Counting either one keeps the wait
              // going until the series request that follows the years has ended too.
              auto* years = static_cast<DocSeriesScreen*>(screen);
              return years->isLoadingYears() || years->isLoadingSeries();
          },
          [](FakeApiServer& server) {
              server.on("GET", yearsPath, FakeReply::ok(years("FY2526")));
              server.on("GET", yearsPath + "/fy-1/document-series", FakeReply::ok(noRows("document_series")));
          },
          "financial_years_error", "financial_year_dropdown", yearsPath,
          ReloadCase{yearsPath, years, [](QWidget* screen) { detach(static_cast<DocSeriesScreen*>(screen)->loadYears()); },
          [](QWidget* screen) {
              // Several widgets can carry this name, so the visible one is picked. The text is cut
              // at the first " (", so an item reading "Newer (OPEN)" gives "Newer".
              for (auto* years : screen->findChildren<QComboBox*>(QStringLiteral("financial_year_dropdown"))) {
                  if (years->isVisibleTo(screen))
                      return years->itemText(0).section(QStringLiteral(" ("), 0, 0);
              }
              // With no dropdown on view the name is empty, which fails a comparison with an
              // expected name but passes the check that "Stale" is not shown.
              return QString();
          }}}},
    };
    return cases;
}

// Searches every match instead of the first, as a hidden widget of the same name could come before
// the visible one. Visibility is judged relative to the screen, so it does not depend on the
// windows above it.
bool shownIn(QWidget* screen, const QString& key)
{
    for (QWidget* widget : screen->findChildren<QWidget*>(key)) {
        if (widget->isVisibleTo(screen))
            return true;
    }
    return false;
}

}  // namespace

class ScreenLoadsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeApiServer> m_server;
    // Made from the server's base URL, so it can exist only once the server is listening.
    std::unique_ptr<TestServices> m_services;
    std::unique_ptr<TestWindow> m_window;

    // Replies have to be set on the server before this is called, because the screen's first load
    // follows from opening it. The earlier window and services are replaced, and the returned
    // pointer is for looking only: cleanup() tears the window down.
    QWidget* open(const ScreenCase& screenCase)
    {
        m_services = std::make_unique<TestServices>(m_server->baseUrl());
        // The token is stored before the screen is made, so it is already there when the first
        // request goes out.
        m_services->secureStore.set(QString::fromLatin1(SecureStorage::accessTokenKey), QStringLiteral("shop-access"));
        m_window = std::make_unique<TestWindow>(QSize(1000, 800));
        m_window->navigator().pushAndRemoveAll(new QWidget);
        // The first star opens the unique_ptr, the second asks TestServices for the AppServices
        // inside it.
        QWidget* screen = screenCase.make(**m_services);
        (void)m_window->navigator().push(screen);
        return screen;
    }

    static void addReloadingScreenRows()
    {
        QTest::addColumn<QString>("screen");
        for (const auto& [name, screenCase] : screenCases()) {
            // Rows are added only for cases with a reload, which is what lets the test dereference
            // the optional without checking it.
            if (screenCase.reloads)
                QTest::newRow(qPrintable(name)) << name;
        }
    }

private Q_SLOTS:
    void initTestCase() { AppTheme::lightTheme().apply(*qApp); }

    // Runs before each data row. A new server means that one-time replies, held replies and
    // request counts of one row cannot reach the next.
    void init()
    {
        m_server = std::make_unique<FakeApiServer>();
        QVERIFY(m_server->listen());
    }

    void cleanup()
    {
        // Taken down in the reverse of the order in which they depend on each other: screens use
        // the services, and the services talk to the server.
        m_window.reset();
        m_services.reset();
        m_server.reset();
        // Objects given to deleteLater() would otherwise wait for an event loop, and could outlive
        // this row into the next one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void aFailedLoadIsAnErrorWithRetry_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("unreadable");
        for (const auto& [name, screenCase] : screenCases()) {
            // Two rows per screen: seven screens make fourteen rows.
            QTest::newRow(qPrintable(name + " unreadable")) << name << true;
            QTest::newRow(qPrintable(name + " 503")) << name << false;
        }
    }
    void aFailedLoadIsAnErrorWithRetry()
    {
        QFETCH(QString, screen);
        QFETCH(bool, unreadable);
        const ScreenCase& screenCase = screenCases().at(screen);
        screenCase.serve(*m_server);
        // Set after serve(), this answers the first request only. The function is named in full
        // because the local bool called unreadable hides it.
        m_server->once("GET", screenCase.brokenPath,
                       unreadable ? trovel::test::unreadable()
                                  : FakeReply::error(503, "UNAVAILABLE", "Try again shortly"));
        QWidget* shown = open(screenCase);
        QTRY_VERIFY(!screenCase.loading(shown));

        auto* error = shown->findChild<ErrorBox*>(screenCase.errorKey);
        QVERIFY(error && error->isVisibleTo(shown));
        // Only checked for not being empty, since the two kinds of failure need not share a
        // wording.
        QVERIFY(!error->message().isEmpty());
        QVERIFY(error->retryButton() && error->retryButton()->isVisibleTo(shown));
        QVERIFY(!shownIn(shown, screenCase.falseStateKey));

        // The broken reply is used up by now, so Retry gets good ones and must swap the error for
        // the real content.
        error->retryButton()->click();
        QTRY_VERIFY(!screenCase.loading(shown));
        QTRY_VERIFY(shownIn(shown, screenCase.falseStateKey));
        QVERIFY(!shownIn(shown, screenCase.errorKey));
    }

    void onlyTheLatestLoadIsShownAndItsSpinnerEndsLast_data() { addReloadingScreenRows(); }
    void onlyTheLatestLoadIsShownAndItsSpinnerEndsLast()
    {
        QFETCH(QString, screen);
        const ScreenCase& screenCase = screenCases().at(screen);
        const ReloadCase& reloads = *screenCase.reloads;
        screenCase.serve(*m_server);
        QWidget* shown = open(screenCase);
        QTRY_VERIFY(!screenCase.loading(shown));

        // The newer load is answered first: the older reply, arriving later, is dropped.
        FakeReply older = FakeReply::ok(reloads.named("Older"));
        older.hold = true;
        // One-time replies are handed out in the order they are set: the first reload takes
        // "Older", the second "Newer".
        m_server->once("GET", reloads.namedPath, older);
        m_server->once("GET", reloads.namedPath, FakeReply::ok(reloads.named("Newer")));
        reloads.reload(shown);
        // The second reload must wait until the first request is held at the server, or the two
        // could arrive swapped and take each other's reply.
        QTRY_COMPARE(m_server->heldCount(), 1);
        reloads.reload(shown);
        // Loading has to end here although the older reply is still held, so a superseded request
        // does not keep the spinner up.
        QTRY_VERIFY(!screenCase.loading(shown));
        QCOMPARE(reloads.shownName(shown), "Newer");
        m_server->releaseHeld();
        QTRY_COMPARE(m_server->heldCount(), 0);
        // A dropped reply leaves no sign to wait for, so a short fixed wait gives it the chance to
        // do damage before the name is checked again.
        QTest::qWait(100);
        QCOMPARE(reloads.shownName(shown), "Newer");
        QVERIFY(!screenCase.loading(shown));

        // The older load is answered first: the spinner stays until the newer reply is shown.
        FakeReply stale = FakeReply::ok(reloads.named("Stale"));
        stale.delayMs = 300;
        m_server->once("GET", reloads.namedPath, stale);
        FakeReply latest = FakeReply::ok(reloads.named("Latest"));
        latest.hold = true;
        m_server->once("GET", reloads.namedPath, latest);
        // Earlier loads of this row are in the count already, so the wait below is for one more
        // than this.
        const int before = m_server->countOf("GET", reloads.namedPath);
        reloads.reload(shown);
        // The stale reply is delayed, not held, so heldCount() would not show that its request has
        // arrived. The request count does.
        QTRY_COMPARE(m_server->countOf("GET", reloads.namedPath), before + 1);
        reloads.reload(shown);
        QTRY_COMPARE(m_server->heldCount(), 1);
        // Longer than the 300 ms delay above, so the stale reply arrives while the latest one is
        // still held.
        QTest::qWait(500);  // the stale reply has come and gone
        QVERIFY(screenCase.loading(shown));
        // Only "Stale" is ruled out, as a screen may keep the earlier name or show none while it
        // loads.
        QVERIFY(reloads.shownName(shown) != "Stale");
        m_server->releaseHeld();
        QTRY_VERIFY(!screenCase.loading(shown));
        QCOMPARE(reloads.shownName(shown), "Latest");
    }
};

}  // namespace trovel::test

QTEST_MAIN(trovel::test::ScreenLoadsTest)
#include "test_screen_loads.moc"
