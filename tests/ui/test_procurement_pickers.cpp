/*
 * Opens the product and supplier pickers over a fake API server and checks what they list, when
 * they send a request and which record they hand back. Opened does the shared setup: it builds the
 * services, holds a session, pushes the picker over a blank route and keeps the pending task,
 * which result() completes after a test has chosen a row. The product tests also cover the
 * category chips, which load apart from the search, and the local cache that is listed when the
 * server cannot be reached.
 */
#include "core/session/secure_storage.h"
#include "core/theme/app_theme.h"
#include "core/ui/navigator.h"
#include "fake_api_server.h"
#include "features/procurement/supplier_picker_screen.h"
#include "run_task.h"
#include "shared/catalogue/product.h"
#include "shared/catalogue/product_picker_screen.h"
#include "test_app.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace trovel;
using namespace trovel::test;

namespace {

const QString searchPath = QStringLiteral("/api/v1/products/search");
const QString categoriesPath = QStringLiteral("/api/v1/categories");
const QString suppliersPath = QStringLiteral("/api/v1/suppliers");

// Builds one search result, with the SKU made from the id: "p1" gives "SKU-p1". Without a Tamil
// name the field is sent as null, not left out.
Json product(const char* id, const char* name, Json tamil = nullptr)
{
    return {{"product", {{"id", id}, {"sku", std::string("SKU-") + id}, {"name", name}, {"local_name_ta", std::move(tamil)},
                         {"active", true}}},
            {"match_type", "NAME"}};
}

// The second product has neither name nor Tamil name, so its row shows how the picker fills the
// gaps.
const Json twoProducts{{"results", Json::array({product("p1", "cattle feed", "மாட்டுத் தீவனம்"), product("p2", "")})}};
const Json twoCategories{{"categories", Json::array({{{"id", "cat-a"}, {"name", "Cattle"}}, {{"id", "cat-b"}, {"name", "Poultry"}}})}};

// A signed-in shop over the given address, with the picker pushed over a first route.
template <class Picker, class Record>
struct Opened {
    // Destruction runs in reverse: the task goes first, then the window, and the services that the
    // picker was built on go last.
    std::optional<TestServices> services;
    TestWindow window;
    // Becomes null by itself when the picker is deleted. find() dereferences it, so look widgets
    // up only while the picker is open.
    QPointer<Picker> screen;
    // Kept instead of awaited at once, because the test has to drive the screen before there is a
    // choice to wait for.
    std::optional<QCoro::Task<std::optional<Record>>> chosen;

    explicit Opened(const QString& baseUrl, std::function<void(TestServices&)> prepare = {})
    {
        services.emplace(baseUrl);
        services->holdSession(QStringLiteral("acc"));
        // Runs before the picker exists, so cached products are in place for its first load.
        if (prepare)
            prepare(*services);
        // Gives the picker a route to return to when a choice pops it.
        window.navigator().push(new QWidget);
        screen = new Picker(**services);
        chosen.emplace(window.navigator().template pushFor<Record>(screen));
    }

    template <class T = QWidget>
    T* find(const QString& key) const { return screen->template findChild<T*>(key); }
    // Lists the object names of the rows in layout order, skipping items without a widget such as
    // spacers. A missing holder gives an empty list, so a test can poll this before the rows
    // exist.
    QStringList rows(const char* holder) const
    {
        QStringList keys;
        const auto* rows = find(QString::fromLatin1(holder));
        for (int i = 0; rows && i < rows->layout()->count(); ++i)
            if (QWidget* w = rows->layout()->itemAt(i)->widget())
                keys.append(w->objectName());
        return keys;
    }
    QString labelIn(const QString& row, const char* key) const
    {
        const QWidget* r = find(row);
        const auto* label = r ? r->findChild<QLabel*>(QString::fromLatin1(key)) : nullptr;
        return label ? label->text() : QStringLiteral("<none>");
    }
    // Sends a real click to the middle of the widget, which must exist: its rectangle is read
    // without a null check.
    void tap(const QString& key)
    {
        QWidget* widget = find(key);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }
    // Moves the task out, so call it once, and only after a row was chosen; otherwise there is
    // nothing to end the wait.
    std::optional<Record> result() { return runTask(std::move(*chosen)); }
};

using ProductPicker = Opened<ProductPickerScreen, Product>;
using SupplierPicker = Opened<SupplierPickerScreen, SupplierSummary>;

// The ids c1 and c2 differ from the server's p1 and p2, so a row's name tells whether it came from
// the cache or from a reply.
void cacheProducts(TestServices& services)
{
    Product feed;
    feed.id = "c1";
    feed.sku = "CF-50";
    feed.name = "Cattle Feed Pellets";
    feed.active = true;
    Product layer;
    layer.id = "c2";
    layer.sku = "PL-50";
    layer.name = "Layer Mash";
    layer.active = true;
    runTask(services.localDatabase.upsertProducts({feed.toCacheRow(), layer.toCacheRow()}));
}

}  // namespace

class ProcurementPickersTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { AppTheme::lightTheme().apply(*qApp); }

    void productPickerSearchesAndChipsSearchAtOnce()
    {
        FakeApiServer server;
        server.listen();
        server.on("GET", searchPath, FakeReply::ok(twoProducts));
        FakeReply held = FakeReply::ok(twoCategories);
        // Holding back the categories lets the test look at a finished search while the chips are
        // still missing.
        held.hold = true;
        server.on("GET", categoriesPath, held);
        ProductPicker picker(server.baseUrl());
        // The second request arrives although the categories have no answer yet, so neither load
        // waits for the other.
        QVERIFY(server.waitForRequests(2, 2000));  // both at once
        QTRY_VERIFY(!picker.screen->isLoading());
        QCOMPARE(picker.find<QLabel>("title_bar_title")->text(), "Select Product to Receive");
        QCOMPARE(picker.rows("product_picker_results_rows"), (QStringList{"product_picker_result_p1", "product_picker_result_p2"}));
        QCOMPARE(picker.labelIn("product_picker_result_p1", "product_picker_letter"), "C");
        QCOMPARE(picker.labelIn("product_picker_result_p1", "product_picker_tamil"), "மாட்டுத் தீவனம்");
        // An empty name still gets a letter, and it is not the "S" that its SKU begins with.
        QCOMPARE(picker.labelIn("product_picker_result_p2", "product_picker_letter"), "P");
        QCOMPARE(picker.labelIn("product_picker_result_p2", "product_picker_sku"), "SKU-p2");
        // A null Tamil name creates no label at all, not an empty one.
        QCOMPARE(picker.labelIn("product_picker_result_p2", "product_picker_tamil"), "<none>");
        QVERIFY(!picker.find("product_picker_category_chip_list"));  // not before the categories

        server.releaseHeld();
        QTRY_VERIFY(picker.find("product_picker_category_chip_list"));
        QVERIFY(picker.find<QPushButton>("product_picker_category_chip_all")->isChecked());
        picker.find<QLineEdit>("product_picker_search_field")->setText("fe");
        // No event loop runs between the typing and this line, so the search for "fe" is still
        // waiting out its delay and has sent nothing.
        server.clearRequests();
        QVERIFY(!picker.screen->isLoading());
        picker.find<QPushButton>("product_picker_category_chip_cat-b")->click();
        QVERIFY(picker.screen->isLoading());  // at once, not after the typing's delay
        QVERIFY(server.waitForRequests(1));
        // The chip's search carries the text typed just before, although that text had not been
        // searched for on its own yet.
        QCOMPARE(server.requests().first().target(), searchPath + "?q=fe&category_id=cat-b&limit=50");
        QVERIFY(picker.find<QPushButton>("product_picker_category_chip_cat-b")->isChecked());
        QTRY_VERIFY(!picker.screen->isLoading());
        // The chip's search took the place of the typing's own, which does not follow: the next
        // request is the next chip's.
        server.clearRequests();
        picker.find<QPushButton>("product_picker_category_chip_all")->click();
        QVERIFY(server.waitForRequests(1, 1000));
        // The "all" chip leaves category_id out of the query and keeps the text.
        QCOMPARE(server.requests().first().target(), searchPath + "?q=fe&limit=50");

        // The tap has to wait until the reload has finished and the rows have settled.
        QTRY_VERIFY(!picker.screen->isLoading());
        picker.window.saveScreenshot("product_picker");
        picker.tap("product_picker_result_p1");
        const std::optional<Product> chosen = picker.result();
        QVERIFY(chosen);
        QCOMPARE(chosen->id, "p1");
    }

    void unreachableServerListsTheCacheWithoutChips()
    {
        // With connections refused, both the search and the categories fail. The cached rows
        // appear without an error, and no chips are made.
        ProductPicker picker(FakeApiServer::refusingBaseUrl(), cacheProducts);
        QTRY_VERIFY(!picker.screen->isLoading());
        QCOMPARE(picker.rows("product_picker_results_rows"), (QStringList{"product_picker_result_c1", "product_picker_result_c2"}));
        QVERIFY(!picker.find("product_picker_error")->isVisible());
        QVERIFY(!picker.find("product_picker_category_chip_list"));
        // Typed text filters the cache too, whatever its case: "layer" matches "Layer Mash" and
        // drops "Cattle Feed Pellets". The typing delay is why the rows are awaited.
        picker.find<QLineEdit>("product_picker_search_field")->setText("layer");
        QTRY_COMPARE(picker.rows("product_picker_results_rows"), QStringList{"product_picker_result_c2"});
    }

    void chipsDoNotFilterTheCache()
    {
        FakeApiServer server;
        server.listen();
        server.on("GET", categoriesPath, FakeReply::ok(twoCategories));
        // Only the search loses its connection. The chips load as usual above rows that come from
        // the cache.
        server.on("GET", searchPath, FakeReply::closeConnection());
        ProductPicker picker(server.baseUrl(), cacheProducts);
        QTRY_VERIFY(picker.find("product_picker_category_chip_list"));
        QTRY_VERIFY(!picker.screen->isLoading());
        picker.find<QPushButton>("product_picker_category_chip_cat-a")->click();
        // A chip starts loading within the click itself, so this wait cannot pass before the new
        // search has begun.
        QTRY_VERIFY(!picker.screen->isLoading());
        QCOMPARE(picker.rows("product_picker_results_rows"), (QStringList{"product_picker_result_c1", "product_picker_result_c2"}));
    }

    void emptyOrFailedCategoriesShowNoChips_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::newRow("empty") << false;
        QTest::newRow("failed") << true;
    }
    void emptyOrFailedCategoriesShowNoChips()
    {
        QFETCH(bool, fails);
        FakeApiServer server;
        server.listen();
        server.on("GET", categoriesPath, fails ? FakeReply::error(500, "INTERNAL", "No categories")
                                               : FakeReply::ok({{"categories", Json::array()}}));
        server.on("GET", searchPath, FakeReply::ok({{"results", Json::array()}}));
        ProductPicker picker(server.baseUrl());
        QTRY_COMPARE(server.countOf("GET", categoriesPath), 1);
        QTRY_VERIFY(!picker.screen->isLoading());
        // The request count shows only that the server was asked. The pause leaves time for the
        // reply to be handled before the chips are declared absent.
        QTest::qWait(50);
        QVERIFY(!picker.find("product_picker_category_chip_list"));
        // This label belongs to the search; a failed category load must not appear in it.
        QVERIFY(!picker.find("product_picker_error")->isVisible());
        QVERIFY(picker.find("product_picker_results_empty")->isVisible());
    }

    // A failed category load says so above the list, with Retry; the search works on, and Retry
    // brings the chips.
    void failedCategoriesSayItWithRetry()
    {
        FakeApiServer server;
        server.listen();
        // The single reply is used up by the first load, so Retry gets the standing one with both
        // categories.
        server.once("GET", categoriesPath, FakeReply::error(503, "UNAVAILABLE", "Categories resting"));
        server.on("GET", categoriesPath, FakeReply::ok(twoCategories));
        server.on("GET", searchPath, FakeReply::ok(twoProducts));
        ProductPicker picker(server.baseUrl());
        // The null check comes first because the error widget may not exist yet while this is
        // polled.
        QTRY_VERIFY(picker.find("product_picker_categories_error") &&
                    picker.find("product_picker_categories_error")->isVisible());
        QCOMPARE(picker.labelIn("product_picker_categories_error", "product_picker_categories_error_text"),
                 "Categories resting");
        QTRY_VERIFY(!picker.screen->isLoading());
        QCOMPARE(picker.rows("product_picker_results_rows"), (QStringList{"product_picker_result_p1", "product_picker_result_p2"}));
        QVERIFY(!picker.find("product_picker_category_chip_list"));

        picker.find<QPushButton>("product_picker_categories_error_retry")->click();
        QTRY_VERIFY(picker.find("product_picker_category_chip_list"));
        // The message is hidden and not removed, so the lookup still finds a widget here.
        QVERIFY(!picker.find("product_picker_categories_error")->isVisible());
        QVERIFY(picker.find<QPushButton>("product_picker_category_chip_all")->isChecked());
    }

    void supplierPickerListsAndPopsWithTheChoice()
    {
        FakeApiServer server;
        server.listen();
        server.on("GET", suppliersPath,
                  FakeReply::ok({{"suppliers",
                                  Json::array({{{"id", "s1"}, {"supplier_code", "SUP-1"}, {"name", "Erode Mills"}, {"phone", "98420"}},
                                               {{"id", "s2"}, {"supplier_code", "SUP-2"}, {"name", "Kongu"}, {"phone", nullptr}}})}}));
        SupplierPicker picker(server.baseUrl());
        QTRY_VERIFY(!picker.screen->isLoading());
        // With an empty field the path goes out bare, without a query.
        QCOMPARE(server.requests().first().target(), suppliersPath);
        QCOMPARE(picker.find<QLabel>("title_bar_title")->text(), "Select Supplier for GRN");
        // Code and phone are joined by a dot; for the null phone of s2 the separator goes too,
        // which leaves "SUP-2".
        QCOMPARE(picker.labelIn("supplier_picker_result_s1", "supplier_picker_subtitle"), "SUP-1 · 98420");
        QCOMPARE(picker.labelIn("supplier_picker_result_s2", "supplier_picker_subtitle"), "SUP-2");

        // Set after the first load, so the failure meets the search for "e". The list of two then
        // answers again.
        server.once("GET", suppliersPath, FakeReply::error(500, "INTERNAL", "Suppliers offline"));
        auto* field = picker.find<QLineEdit>("supplier_picker_search_field");
        field->setText("e");
        QTRY_COMPARE(picker.find<QLabel>("supplier_picker_error_text")->text(), "Suppliers offline");
        QCOMPARE(picker.rows("supplier_picker_results_rows").size(), 0);  // no supplier of "" to choose for "e"

        // An empty field searches anew, so the picker recovers from the error without a retry.
        field->clear();
        QTRY_COMPARE(picker.rows("supplier_picker_results_rows").size(), 2);
        picker.tap("supplier_picker_result_s2");
        const std::optional<SupplierSummary> chosen = picker.result();
        QVERIFY(chosen);
        QCOMPARE(chosen->name, "Kongu");
    }

    void supplierPickerIsChosenFromTheKeyboard()
    {
        FakeApiServer server;
        server.listen();
        server.on("GET", suppliersPath,
                  FakeReply::ok({{"suppliers", Json::array({{{"id", "s1"}, {"supplier_code", "SUP-1"}, {"name", "Erode Mills"}},
                                                            {{"id", "s2"}, {"supplier_code", "SUP-2"}, {"name", "Kongu"}}})}}));
        SupplierPicker picker(server.baseUrl());
        QTRY_VERIFY(!picker.screen->isLoading());
        // The search field takes the focus once the screen is first shown: after that, not before.
        QTRY_COMPARE(picker.screen->window()->focusWidget(), picker.find("supplier_picker_search_field"));
        QWidget* first = picker.find("supplier_picker_result_s1");
        // A hidden widget cannot take the focus at once, so the row has to be visible before
        // setFocus().
        QTRY_VERIFY(first->isVisible());
        first->setFocus(Qt::TabFocusReason);
        // Asks the window for its focus widget and not the application, whose answer would also
        // depend on the window being active.
        QTRY_COMPARE(picker.screen->window()->focusWidget(), first);
        // Down moves the focus from the first row to the second without choosing anything; Return
        // then chooses the focused row, hence "Kongu" and not "Erode Mills".
        QTest::keyClick(first, Qt::Key_Down);
        QWidget* second = picker.find("supplier_picker_result_s2");
        QTRY_COMPARE(picker.screen->window()->focusWidget(), second);
        QTest::keyClick(second, Qt::Key_Return);
        const std::optional<SupplierSummary> chosen = picker.result();
        QVERIFY(chosen);
        QCOMPARE(chosen->name, "Kongu");
    }
};

QTEST_MAIN(ProcurementPickersTest)
#include "test_procurement_pickers.moc"
