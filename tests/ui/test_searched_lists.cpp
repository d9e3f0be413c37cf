// The rules every searched list shares: a first reply that fails or cannot be read shows the
// error with "Retry" and no empty state, a refusal shows it without "Retry", and a reload keeps
// the keyboard focus on its row, or on its neighbour when that row has gone.
#include "core/session/secure_storage.h"
#include "core/theme/app_theme.h"
#include "core/ui/navigator.h"
#include "core/widgets/searched_list.h"
#include "fake_api_server.h"
#include "features/auditlog/audit_log_screen.h"
#include "features/auth/device_management_screen.h"
#include "features/customers/customer_list_screen.h"
#include "features/platform/platform_api_client.h"
#include "features/platform/tenant_devices_tab.h"
#include "features/platform/tenant_users_tab.h"
#include "features/pos/invoice_history_screen.h"
#include "features/procurement/grn_history_screen.h"
#include "features/procurement/supplier_picker_screen.h"
#include "features/products/product_list_screen.h"
#include "features/staff/staff_list_screen.h"
#include "features/supplier/supplier_list_screen.h"
#include "run_task.h"
#include "shared/catalogue/product_picker_screen.h"
#include "shared/customers/customer_picker_screen.h"
#include "test_app.h"

#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QtTest>

#include <functional>
#include <map>

namespace trovel::test {

namespace {

// One record of a list's reply, named by its id; version changes what its row shows.
using RecordJson = std::function<Json(const std::string& id, int version)>;

// Whose session the screen reads with.
enum class SignIn { shop, console };

// Everything the tests need to run one screen through the same steps. A test looks its case up by
// name, scripts path, and then finds widgets by adding a suffix to prefix: "staff" leads to
// "staff_error", "staff_error_text", "staff_error_retry" and "staff_results_empty".
struct ListCase {
    // Called by open() once the services are signed in and the extra routes exist, since the new
    // screen may read at once.
    std::function<QWidget*(AppServices&)> make;
    QString path;
    const char* listKey;  // the reply's array
    QString prefix;       // the panel's object names
    RecordJson record;
    SignIn signIn = SignIn::shop;
    // Routes for what the screen reads beside its list; none when empty.
    std::function<void(FakeApiServer&)> prepare = {};
};

// Has to stand above consoleTenantPath, which is built from it: objects at namespace scope in one
// file are initialised from top to bottom.
const QString consoleTenant = QStringLiteral("t-1");
const QString consoleTenantPath = "/api/v1/platform/tenants/" + consoleTenant;

// The version goes into the display name, so record "a" reads "Staff a v1" and then "Staff a v2"
// while its id stays the same. The other builders do the same with a text of their own.
Json staffJson(const std::string& id, int version)
{
    return {{"id", id}, {"username", id}, {"display_name", "Staff " + id + " v" + std::to_string(version)},
            {"status", "ACTIVE"}};
}

// The GRN number follows the id alone. A new version changes just the supplier's name, so it is
// the same record with other content.
Json grnJson(const std::string& id, int version)
{
    return {{"id", id}, {"grn_number", "GRN-" + id}, {"supplier_name", "Mill v" + std::to_string(version)},
            {"posted_at", "2026-01-05T10:00:00Z"}};
}

Json invoiceJson(const std::string& id, int version)
{
    return {{"id", id},
            {"invoice_number", "INV-" + id},
            {"customer_name", "Buyer v" + std::to_string(version)},
            {"grand_total", "100.00"},
            {"payment_status", "PAID"},
            {"finalized_at", "2026-01-05T10:00:00Z"}};
}

Json customerJson(const std::string& id, int version)
{
    return {{"id", id}, {"customer_code", "C-" + id}, {"name", "Farmer v" + std::to_string(version)},
            {"phone", nullptr}, {"balance", "0"}, {"customer_type", "FARMER"}};
}

Json supplierJson(const std::string& id, int version)
{
    return {{"id", id}, {"supplier_code", "S-" + id}, {"name", "Mill v" + std::to_string(version)},
            {"phone", nullptr}, {"payable", "0"}, {"gstin", nullptr}};
}

// Also used inside productHitJson(), so a change here reaches both the product list and the
// product picker.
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

// A search hit wraps the product, so the record's id sits one level deeper, under "product", than
// in the plain product list.
Json productHitJson(const std::string& id, int version)
{
    return {{"product", productJson(id, version)}, {"match_type", "NAME"}};
}

Json tenantUserJson(const std::string& id, int version)
{
    return {{"id", id}, {"username", id}, {"display_name", "User v" + std::to_string(version)}, {"status", "ACTIVE"}};
}

// Serves the shop's device list and the console's tenant device tab, which differ in path and
// sign-in but read the same fields.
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
    server.on("GET", "/api/v1/reports/stock-summary",
              FakeReply::ok({{"products", Json::array()}, {"low_stock_count", 0}, {"out_of_stock_count", 0}}));
}

// The table behind every data-driven test here. Its keys are the names the test rows carry, and a
// std::map keeps them sorted, so rows run in alphabetical order and not in the order written.
const std::map<QString, ListCase>& listCases()
{
    // Built on the first call and kept until the program ends, so the tests can hold references
    // into it.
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
          productJson, SignIn::shop, routeStockSummary}},
        {"audit log",
         {[](AppServices& s) { return new AuditLogScreen(s); }, "/api/v1/audit-logs", "entries", "audit_log",
          auditEntryJson}},
        {"product picker",
         {[](AppServices& s) { return new ProductPickerScreen(s); }, "/api/v1/products/search", "results",
          "product_picker", productHitJson}},
        {"tenant users",
         {[](AppServices& s) { return new TenantUsersTab(s, consoleTenant); }, consoleTenantPath + "/users",
          "users", "platform_user", tenantUserJson, SignIn::console}},
        {"devices",
         {[](AppServices& s) { return new DeviceManagementScreen(s); }, "/api/v1/devices", "devices", "device",
          deviceJson}},
        {"tenant devices",
         {[](AppServices& s) { return new TenantDevicesTab(s, consoleTenant); }, consoleTenantPath + "/devices",
          "devices", "platform_device", deviceJson, SignIn::console}},
    };
    return cases;
}

// Builds the whole body under the list's own key, keeping the order of records, because the focus
// test depends on where each row lands. {{"a", 1}, {"b", 2}} gives two rows, "b" in its second
// version, and a total of 2.
Json reply(const ListCase& list, const std::vector<std::pair<std::string, int>>& records)
{
    Json rows = Json::array();
    for (const auto& [id, version] : records)
        rows.push_back(list.record(id, version));
    // The lists that page read the total beside their rows.
    return {{list.listKey, rows}, {"total", rows.size()}};
}

}  // namespace

// Each test row gets its own server, services and window. The server is made in init(), the other
// two in open(), after the test has scripted the list's replies.
class SearchedListsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeApiServer> m_server;
    // Made with the server's base URL, so the server must be listening before this is set.
    std::unique_ptr<TestServices> m_services;
    std::unique_ptr<TestWindow> m_window;

    // Signs in, adds the extra routes and pushes the screen on a new window. Replies for the list
    // have to be scripted before this call, since the screen sends its first search without being
    // asked.
    QWidget* open(const ListCase& list)
    {
        m_services = std::make_unique<TestServices>(m_server->baseUrl());
        // A shop session needs no request: the access token is put straight into the secure store.
        if (list.signIn == SignIn::shop) {
            m_services->secureStore.set(QString::fromLatin1(SecureStorage::accessTokenKey),
                                        QStringLiteral("shop-access"));
        } else {
            // A console session comes from a login through the client itself, so the login route
            // must exist before the task runs.
            m_server->on("POST", "/api/v1/platform/auth/login",
                         FakeReply::ok({{"access_token", "pa"}, {"refresh_token", "pr"}, {"display_name", "Anitha"}}));
            runTask((*m_services)->platformApiClient().login("superadmin", "secret"));
        }
        // Most cases leave this empty, and calling an empty std::function throws.
        if (list.prepare)
            list.prepare(*m_server);
        m_window = std::make_unique<TestWindow>(QSize(1000, 800));
        // A plain page goes underneath, so the screen under test is pushed on top of another page.
        m_window->navigator().pushAndRemoveAll(new QWidget);
        QWidget* screen = list.make(**m_services);
        (void)m_window->navigator().push(screen);
        // Qt reports a focus widget only for an active window, and focusedRow() relies on that.
        m_window->window().activateWindow();
        return screen;
    }

    static SearchedListBase* panelOf(QWidget* screen) { return screen->findChild<SearchedListBase*>(); }

    // Judges visibility up to the screen, whatever the state of the window around it. A widget
    // that does not exist counts as not shown, so !shown(...) holds both for a hidden part and for
    // one that was not made.
    static bool shown(QWidget* screen, const QString& key)
    {
        QWidget* widget = screen->findChild<QWidget*>(key);
        return widget && widget->isVisibleTo(screen);
    }

    // The rows on view, in order.
    static std::vector<QWidget*> rowsOf(QWidget* screen)
    {
        std::vector<QWidget*> rows;
        // The panel is used without a null check, so the screen must contain a SearchedListBase.
        QLayout* layout = panelOf(screen)->rowsLayout();
        for (int i = 0; i < layout->count(); ++i) {
            QWidget* row = layout->itemAt(i)->widget();
            // Spacers in the layout have no widget, and rows may be hidden while still in the
            // layout. Neither may count, or the indexes the tests compare would shift.
            if (row && !row->isHidden())
                rows.push_back(row);
        }
        return rows;
    }

    // Finds what the keyboard would reach in a row: the row itself if it takes focus in some way,
    // otherwise its first descendant that accepts Tab. Null means that nothing in the row can be
    // focused.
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

    // Gives the position among the visible rows, counted from 0, of the row that is focused or
    // contains the focused widget. The result is -1 when the focus is elsewhere or nowhere.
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

    // The name is both the row's label and its only value; the test fetches it and looks the case
    // up again.
    static void addListRows()
    {
        QTest::addColumn<QString>("list");
        for (const auto& [name, list] : listCases())
            QTest::newRow(qPrintable(name)) << name;
    }

private Q_SLOTS:
    void initTestCase() { AppTheme::lightTheme().apply(*qApp); }

    // Qt Test calls this before each data row, so request counts and scripted replies start from
    // nothing every time.
    void init()
    {
        m_server = std::make_unique<FakeApiServer>();
        QVERIFY(m_server->listen());
    }

    void cleanup()
    {
        // The window goes first because its screens use the services, and the services go before
        // the server they talk to.
        m_window.reset();
        m_services.reset();
        m_server.reset();
        // Objects given to deleteLater() wait for an event loop. Sending those events here
        // destroys them now instead of during the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Gives three rows for each list. The status column matters only where unreadable is false, as
    // the unreadable reply is sent with 200 in any case.
    void aFailedFirstSearchShowsTheErrorWithRetryAndNoEmptyState_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<bool>("unreadable");
        QTest::addColumn<int>("status");
        for (const auto& [name, list] : listCases()) {
            QTest::newRow(qPrintable(name + " unreadable")) << name << true << 200;
            QTest::newRow(qPrintable(name + " 503")) << name << false << 503;
            // A plain 500 has to offer "Retry" just as a 503 does.
            QTest::newRow(qPrintable(name + " 500 not marked retryable")) << name << false << 500;
        }
    }
    void aFailedFirstSearchShowsTheErrorWithRetryAndNoEmptyState()
    {
        QFETCH(QString, list);
        QFETCH(bool, unreadable);
        QFETCH(int, status);
        const ListCase& listCase = listCases().at(list);
        // The one-time reply answers the first search and the standing route below answers the
        // next, so the click on "Retry" meets a server that works again.
        m_server->once("GET", listCase.path,
                       unreadable ? FakeReply::raw(200, "<html>Bad gateway</html>", "text/html")
                                  : FakeReply::error(status, "SERVER_FAULT", "Try again shortly"));
        m_server->on("GET", listCase.path, FakeReply::ok(reply(listCase, {{"a", 1}, {"b", 1}})));
        QWidget* screen = open(listCase);

        // Waits for the error to appear. The checks after it read the screen at that moment, when
        // the first search has already ended.
        QTRY_VERIFY(shown(screen, listCase.prefix + "_error"));
        QVERIFY(!screen->findChild<QLabel*>(listCase.prefix + "_error_text")->text().isEmpty());
        QVERIFY(!shown(screen, listCase.prefix + "_results_empty"));
        auto* retry = screen->findChild<QPushButton*>(listCase.prefix + "_error_retry");
        QVERIFY(retry && retry->isVisibleTo(screen));

        retry->click();
        // The two rows are "a" and "b" from the standing route, which shows that the click sent a
        // new search.
        QTRY_COMPARE(rowsOf(screen).size(), std::size_t(2));
        QTRY_VERIFY(!shown(screen, listCase.prefix + "_error"));
        QVERIFY(!shown(screen, listCase.prefix + "_results_empty"));
    }

    void aRefusedFirstSearchShowsTheErrorWithoutRetry_data() { addListRows(); }
    void aRefusedFirstSearchShowsTheErrorWithoutRetry()
    {
        QFETCH(QString, list);
        const ListCase& listCase = listCases().at(list);
        m_server->once("GET", listCase.path, FakeReply::error(403, "FORBIDDEN", "Not allowed here"));
        QWidget* screen = open(listCase);

        QTRY_VERIFY(shown(screen, listCase.prefix + "_error"));
        // The server's own message has to reach the user; other words may stand around it.
        QVERIFY(screen->findChild<QLabel*>(listCase.prefix + "_error_text")->text().contains("Not allowed here"));
        QVERIFY(!shown(screen, listCase.prefix + "_error_retry"));
        QVERIFY(!shown(screen, listCase.prefix + "_results_empty"));
    }

    void aReloadKeepsTheFocusOnItsRowOrItsNeighbour_data() { addListRows(); }
    void aReloadKeepsTheFocusOnItsRowOrItsNeighbour()
    {
        QFETCH(QString, list);
        const ListCase& listCase = listCases().at(list);
        // The row to follow is "b", at index 1 of a, b, c, d. It has neighbours on both sides, so
        // a focus that falls to either end is noticed.
        m_server->once("GET", listCase.path,
                       FakeReply::ok(reply(listCase, {{"a", 1}, {"b", 1}, {"c", 1}, {"d", 1}})));
        QWidget* screen = open(listCase);
        QTRY_COMPARE(rowsOf(screen).size(), std::size_t(4));

        QWidget* target = focusTargetOf(rowsOf(screen)[1]);
        QVERIFY(target);
        target->setFocus(Qt::TabFocusReason);
        // Without this wait the reload could start before the row has the focus, and there would
        // be nothing to keep.
        QTRY_COMPARE(focusedRow(screen), 1);

        // "b" changes, so its row is made anew, at another place: neither first nor where it was.
        m_server->once("GET", listCase.path,
                       FakeReply::ok(reply(listCase, {{"a", 1}, {"c", 1}, {"b", 2}, {"d", 1}, {"e", 1}})));
        // The screen hands its focus to the search field, which makes the field reachable without
        // knowing its object name.
        auto* field = qobject_cast<QLineEdit*>(screen->focusProxy());
        QVERIFY(field);
        field->setText(QStringLiteral(" "));  // a changed query searches after the delay
        // Waits for the second request before looking at rows. The row count then goes from 4 to
        // 5, so the old list cannot satisfy the next check.
        QTRY_COMPARE(m_server->countOf("GET", listCase.path), 2);
        QTRY_COMPARE(rowsOf(screen).size(), std::size_t(5));
        // In a, c, b, d, e the changed "b" is at index 2. A focus kept by position would be at 1,
        // on "c", and a lost one would give -1.
        QTRY_COMPARE(focusedRow(screen), 2);

        // "b" has gone: the focus goes to the row now in its place, not the first or the last.
        m_server->once("GET", listCase.path,
                       FakeReply::ok(reply(listCase, {{"a", 1}, {"c", 1}, {"d", 1}, {"e", 1}})));
        field->setText(QString());
        QTRY_COMPARE(m_server->countOf("GET", listCase.path), 3);
        QTRY_COMPARE(rowsOf(screen).size(), std::size_t(4));
        // "b" was at index 2 of a, c, b, d, e. In a, c, d, e that index belongs to "d", while the
        // first row would give 0 and the last 3.
        QTRY_COMPARE(focusedRow(screen), 2);
    }
};

}  // namespace trovel::test

// Stands outside the namespace, so the class is named in full. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(trovel::test::SearchedListsTest)
#include "test_searched_lists.moc"
