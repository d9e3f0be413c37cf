/*
 * Drives the product list, detail and form screens as a user would, against a fake HTTP server,
 * and checks both the widgets shown and the requests sent. Each screen test builds its own
 * signed-in `Shop`, scripts the replies, pushes a screen onto the navigator and waits for it to
 * settle before looking up widgets by object name. `Form` does the same for the product form and
 * keeps the task that gives the form's closing answer. Replies must be scripted before the action
 * that asks for them, and the recorded requests are cleared after set-up so that later counts
 * start from zero.
 */
#include "catalogue_product_reply.h"
#include "core/session/auth_session.h"
#include "core/theme/app_theme.h"
#include "core/ui/dialog_answerer.h"
#include "core/ui/navigator.h"
#include "core/widgets/busy_button.h"
#include "core/widgets/chip_label.h"
#include "core/widgets/switch_button.h"
#include "fake_api_server.h"
#include "features/products/product_avatar.h"
#include "features/products/product_detail_screen.h"
#include "features/products/product_form_screen.h"
#include "features/products/product_list_screen.h"
#include "quiet_wait.h"
#include "run_task.h"
#include "test_app.h"
#include "wheel_over.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <optional>

using namespace trovel;
using namespace trovel::test;

namespace {

// Both `at` and `get` throw on a missing key or a value that is not text, so a number sent where
// text is expected fails the test instead of being converted.
QString textAt(const Json& body, const char* key)
{
    return QString::fromStdString(body.at(key).get<std::string>());
}

// Replies and request counts are matched on the path without its query, while a recorded target
// includes the query. A product's own path, such as this one followed by "/p-1", counts separately
// from the list.
const QString loginPath = QStringLiteral("/api/v1/auth/login");
const QString productsPath = QStringLiteral("/api/v1/products");
const QString stockPath = QStringLiteral("/api/v1/reports/stock-summary");

// A missing price is sent as an explicit JSON null, not left out, so the list has to cope with a
// key that is present but empty.
Json row(const std::string& id, const std::string& name, std::optional<std::string> price, bool active = true)
{
    Json item{{"id", id}, {"sku", "SKU-" + id}, {"name", name}, {"active", active}};
    item["selling_price"] = price ? Json(*price) : Json(nullptr);
    return item;
}

// The total is given apart from the rows, so a short page can claim a larger catalogue, such as 2
// rows out of 137.
Json page(Json rows, int total)
{
    return {{"products", std::move(rows)}, {"total", total}};
}

// The quantity is text, as in "3.000", and the status is passed on as given, so a test can pair a
// quantity with a status that does not follow from it.
Json stockLine(const std::string& id, const std::string& qty, const std::string& unit, const std::string& status)
{
    return {{"product_id", id}, {"sku", "S"}, {"name", "N"}, {"uom_code", unit}, {"on_hand_qty", qty},
            {"reorder_level", nullptr}, {"status", status}};
}

Json stock(Json lines)
{
    return {{"products", std::move(lines)}, {"low_stock_count", 0}, {"out_of_stock_count", 0}};
}

// The category "cat-gone" is left out of the category list that `Shop` serves, which gives the
// edit test a product whose category the form cannot offer.
Json product(const std::string& id = "p-1")
{
    Json found = catalogueProductReply(id, "Cattle Feed Premium");
    found["local_name_ta"] = "மாட்டுத் தீவனம்";
    found["category_id"] = "cat-gone";
    return found;
}

Json options(const char* key, Json entries)
{
    return {{key, std::move(entries)}};
}

// A shop signed in with the given permissions, over a fake server that answers the product
// list, the stock summary and the four option lists unless a test scripts otherwise.
struct Shop {
    // Members are destroyed in reverse order: the window with its screens goes first, then the
    // services, and the server last, so the screens and services do not outlive what they talk to.
    // The services are optional because they need the server's address, which is asked for only
    // after `listen()`.
    FakeApiServer server;
    std::optional<TestServices> services;
    TestWindow window;

    // A reply set with `on` stands until another `on` for the same method and path replaces it,
    // while replies set with `once` are used up first. Tests therefore override just the endpoints
    // they care about, either before pushing a screen or between two loads.
    explicit Shop(const QStringList& permissions = {"product.manage"})
    {
        server.listen();
        Json login{{"tenant_id", "tenant-1"}, {"access_token", "acc"}, {"refresh_token", "ref"}};
        // Starting from an empty array makes an empty permission list go out as [] instead of
        // null.
        login["permissions"] = Json::array();
        for (const QString& code : permissions)
            login["permissions"].push_back(code.toStdString());
        server.on("POST", loginPath, FakeReply::ok(login));
        server.on("GET", productsPath, FakeReply::ok(page(Json::array({row("p-1", "Cattle Feed Premium", "1580.00")}), 1)));
        server.on("GET", stockPath, FakeReply::ok(stock(Json::array())));
        // In these nested braces, a list of pairs that each start with a string becomes a JSON
        // object, and the list around it an array. That is why even a single entry needs the extra
        // pair of braces.
        server.on("GET", "/api/v1/categories",
                  FakeReply::ok(options("categories", {{{"id", "cat-1"}, {"name", "Cattle Feed"}}})));
        server.on("GET", "/api/v1/brands", FakeReply::ok(options("brands", {{{"id", "brand-1"}, {"name", "Kaveri"}}})));
        server.on("GET", "/api/v1/uoms",
                  FakeReply::ok(options("uoms", {{{"id", "uom-bag"}, {"name", "Bag"}, {"code", "BAG"}},
                                                 {{"id", "uom-kg"}, {"name", "Kilogram"}, {"code", "KG"}}})));
        server.on("GET", "/api/v1/tax-profiles",
                  FakeReply::ok(options("tax_profiles", {{{"id", "tax-5"}, {"code", "GST5"}, {"description", "5%"}}})));
        services.emplace(server.baseUrl());
        // The login runs to its end here because the screens under test need a session with
        // permissions. Without one every later check would mislead, so a failure stops the whole
        // run.
        if (!runTask((*services)->authSession().login("owner", "secret")))
            qFatal("the test login failed");
        // This plain widget is the bottom of the stack, so going back from the screen under test
        // has somewhere to land.
        window.navigator().push(new QWidget);
        // Forgets the login request, so that a test counts only its own traffic.
        server.clearRequests();
    }

    AppServices& app() { return **services; }
    QWidget* top() const { return window.current(); }

    // Searches only below the screen now on top and gives null when nothing matches, which tests
    // use to assert that a widget is absent. A pointer found earlier belongs to the screen that
    // was on top then.
    template <class T = QWidget>
    T* find(const QString& key) const
    {
        return top()->findChild<T*>(key);
    }
    // The placeholder turns a missing label into a readable comparison failure instead of a null
    // dereference. Visibility is not looked at, so a hidden label still gives its text; tests
    // check `isVisible()` separately where it matters.
    QString labelText(const QString& key) const
    {
        const auto* label = find<QLabel>(key);
        return label ? label->text() : QStringLiteral("<none>");
    }
    QStringList targets(const QString& method, const QString& path) const
    {
        QStringList sent;
        for (const RecordedRequest& request : server.requestsTo(method, path))
            sent.append(request.target());
        return sent;
    }
    // Sends a real press and release, since a product row is found as a plain `QWidget`, which has
    // no `click()`.
    void tap(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }
    void back() { window.navigator().back(); }
};

// Moves the task out of the caller's variable, so each task can be asked once. The screen must
// already be closing, or be about to close by itself after a save, because the task ends only with
// the screen.
template <class T>
std::optional<T> resultOf(QCoro::Task<std::optional<T>>& task)
{
    return runTask(std::move(task));
}

QString pillText(QWidget* holder, const QString& key)
{
    auto* pill = holder ? holder->findChild<ChipLabel*>(key) : nullptr;
    return pill ? pill->text() : QStringLiteral("<none>");
}

// Answers the next confirmation with the button of that key.
void answerConfirm(const QString& key)
{
    // Must be called before the click that opens the dialog. The key is captured by value because
    // the callback runs after this function has returned.
    DialogAnswerer::answerNext([key](QDialog& dialog) {
        if (auto* button = dialog.findChild<QPushButton*>(key))
            button->click();
    });
}

// An open product form and what its push answers.
struct Form {
    // The members are initialised in this order, and `closed` needs `screen` to exist already. The
    // navigator takes the screen over and it is deleted after being popped, so `screen` must not
    // be used once the form has been left.
    Shop& shop;
    ProductFormScreen* screen;
    QCoro::Task<std::optional<bool>> closed;

    Form(Shop& shop, std::optional<ProductDetail> editing)
        : shop(shop),
          screen(new ProductFormScreen(shop.app(), std::move(editing))),
          closed(shop.window.navigator().pushFor<bool>(screen))
    {
        // Loading also ends when an option list fails, so this wait works for the failure test
        // too. Clearing the requests afterwards drops the option reads, which lets a test expect
        // zero requests after a refused save, or take the first POST as this form's own.
        QTRY_VERIFY(!screen->isLoadingOptions());
        shop.server.clearRequests();
    }

    QLineEdit* field(const char* key) const { return shop.find<QLineEdit>(QString::fromLatin1(key)); }
    void type(const char* key, const QString& text) const { field(key)->setText(text); }
    // `setCurrentIndex` does not emit `activated`, which Qt keeps for a choice made by the user.
    // Emitting it by hand makes the change count as a user's pick.
    void pick(const char* key, int index) const
    {
        auto* box = shop.find<QComboBox>(QString::fromLatin1(key));
        box->setCurrentIndex(index);
        Q_EMIT box->activated(index);
    }
    // Index 0 is the bag and index 1 the kilogram, in the order the server lists them. The base
    // unit differs from the other two so that swapped fields would show in the request body.
    void pickUnits() const
    {
        pick("product_form_sale_uom_dropdown", 0);
        pick("product_form_purchase_uom_dropdown", 0);
        pick("product_form_base_uom_dropdown", 1);
    }
    void save() const { shop.find<QPushButton>("product_form_save_button")->click(); }
    // A hidden banner gives an empty string whatever text its label still holds, so an empty
    // result means that no error is on show.
    QString error() const
    {
        return shop.find("product_form_error")->isVisible() ? shop.labelText("product_form_error_text") : QString();
    }
    bool isOpen() const { return shop.top() == screen; }
};

}  // namespace

// The private slots are the tests, and a slot ending in `_data` supplies the rows for the one it
// is named after. Each row runs the test function again with a fresh `Shop`, so no session or
// server script carries over.
class ProductScreensTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { AppTheme::lightTheme().apply(*qApp); }
    // Runs after every test function and data row. An answer left unused by one test would
    // otherwise be given to the first dialog of the next.
    void cleanup() { clearDialogAnswers(); }

    // Two words or more give the first letters of the first two, so "premium" adds nothing. One
    // word gives up to its first two letters, in capitals, and a blank name falls back to "P".
    void avatarRules_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initials");
        QTest::newRow("words") << "cattle feed premium" << "CF";
        QTest::newRow("one word") << "Bran" << "BR";
        QTest::newRow("one letter") << "x" << "X";
        QTest::newRow("blank") << "   " << "P";
    }

    void avatarRules()
    {
        QFETCH(QString, name);
        QFETCH(QString, initials);
        QCOMPARE(getInitials(name), initials);
    }

    void avatarGradientFollowsTheCodeUnitSum()
    {
        // "A" sums to 65 (0 modulo 5): teal; "E" to 69 (4): sky.
        QCOMPARE(avatarGradient("A").stops().first().second, QColor::fromRgba(0xFF14B8A6));
        QCOMPARE(avatarGradient("E").stops().first().second, QColor::fromRgba(0xFF0EA5E9));
        // Both orders sum to 65 + 69 = 134, which is 4 modulo 5, so the letters' positions must
        // not matter. All the stops are compared here, not just the first colour.
        QCOMPARE(avatarGradient("AE").stops(), avatarGradient("EA").stops());
    }

    void listShowsOnePageWithCountPricesAndBadges()
    {
        Shop shop;
        shop.server.on("GET", productsPath,
                       FakeReply::ok(page(Json::array({row("p-1", "Cattle Feed", "1580.00"), row("p-2", "Bran", std::nullopt)}),
                                          137)));
        // Only p-2 has a stock line, which lets one page show both a row with a stock badge and a
        // row without one.
        shop.server.on("GET", stockPath, FakeReply::ok(stock(Json::array({stockLine("p-2", "3.000", "BAG", "LOW_STOCK")}))));
        auto* screen = new ProductListScreen(shop.app());
        shop.window.navigator().push(screen);
        QTRY_VERIFY(!screen->isLoading());

        // Comparing the whole list also proves that a single list request was sent, without a
        // search term.
        QCOMPARE(shop.targets("GET", productsPath), QStringList{productsPath + "?active=true&limit=50&offset=0"});
        // What is shown of how many, with the way to the rest.
        QCOMPARE(shop.labelText("product_count_chip"), "2 of 137 products");
        QVERIFY(shop.find("product_list_show_more")->isVisible());
        QWidget* first = shop.find("product_row_p-1");
        QWidget* second = shop.find("product_row_p-2");
        QVERIFY(first && second);
        QCOMPARE(first->findChild<QLabel*>("product_row_price")->text(), QStringLiteral("₹1,580.00"));
        // A null price must read as a dash, not as zero or an empty label.
        QCOMPARE(second->findChild<QLabel*>("product_row_price")->text(), QStringLiteral("\u2014"));
        // Stock comes from a request of its own, so its badge may appear after the rows; the row
        // is looked up afresh on each try. "3.000" with unit BAG loses its trailing zeros and
        // reads "3 BAG". Once this badge is there, its absence on p-1 below is a real result and
        // not just an early look.
        QTRY_COMPARE(pillText(shop.find("product_row_p-2"), "product_row_stock"), "3 BAG");
        QCOMPARE(pillText(shop.find("product_row_p-1"), "product_row_stock"), "<none>");
        QCOMPARE(pillText(shop.find("product_row_p-1"), "product_row_inactive"), "<none>");
        shop.window.saveScreenshot(QStringLiteral("product_list"));
    }

    void countAndEmptyState_data()
    {
        QTest::addColumn<int>("total");
        QTest::addColumn<QString>("count");
        QTest::newRow("one") << 1 << "1 product";
        QTest::newRow("none") << 0 << "0 products";
    }

    // The empty-state widget exists in both cases and only its visibility changes, so it can be
    // found and tested for one product as well as for none.
    void countAndEmptyState()
    {
        QFETCH(int, total);
        QFETCH(QString, count);
        Shop shop;
        Json rows = total == 1 ? Json::array({row("p-1", "Bran", "10")}) : Json::array();
        shop.server.on("GET", productsPath, FakeReply::ok(page(rows, total)));
        auto* screen = new ProductListScreen(shop.app());
        shop.window.navigator().push(screen);
        QTRY_VERIFY(!screen->isLoading());
        QCOMPARE(shop.labelText("product_count_chip"), count);
        QCOMPARE(shop.find("product_list_results_empty")->isVisible(), total == 0);
    }

    void typingBurstSendsOneTrimmedSearchAndClearSearchesAtOnce()
    {
        Shop shop;
        auto* screen = new ProductListScreen(shop.app());
        shop.window.navigator().push(screen);
        QTRY_VERIFY(!screen->isLoading());
        shop.server.clearRequests();

        // The keystrokes add up to " cat ", and the single request must carry q=cat. Typing in
        // three bursts gives the delay several chances to send too early.
        auto* field = shop.find<QLineEdit>("product_search_field");
        QTest::keyClicks(field, " c");
        QTest::keyClicks(field, "a");
        // Timers never fire early: a clock started before the last keystrokes bounds the delay.
        QElapsedTimer sinceLastKeys;
        sinceLastKeys.start();
        QTest::keyClicks(field, "t ");
        // While the delay runs, nothing may be loading yet.
        QVERIFY(!screen->isLoading());
        QTRY_VERIFY(!shop.server.requestsTo("GET", productsPath).isEmpty());
        QVERIFY(sinceLastKeys.elapsed() >= ProductListScreen::searchDelayMs);
        QTRY_COMPARE(shop.targets("GET", productsPath), QStringList{productsPath + "?q=cat&active=true&limit=50&offset=0"});
        // Finding one request is not enough, as a second could still be waiting on a timer, so the
        // count is taken again after the delays have passed.
        QCOMPARE(countAfterDelays(shop.server, "GET", productsPath), 1);

        // Tamil letters and reserved characters reach the server encoded.
        shop.server.clearRequests();
        // A bare "&" would end the parameter and a bare "+" may be read as a space, so they must
        // go out as %26 and %2B. The Tamil word has four code points of three UTF-8 bytes each,
        // which gives twelve escaped bytes.
        field->setText(QStringLiteral("A&B+பால்"));
        QTRY_COMPARE(shop.targets("GET", productsPath),
                     QStringList{productsPath + "?q=A%26B%2B%E0%AE%AA%E0%AE%BE%E0%AE%B2%E0%AF%8D&active=true&limit=50&offset=0"});

        // The previous search has to finish before the record is cleared, so that the next request
        // can only come from the clear action.
        QTRY_VERIFY(!screen->isLoading());
        shop.server.clearRequests();
        field->findChild<QAction*>("product_search_clear")->trigger();
        QCOMPARE(field->text(), QString());
        QTRY_COMPARE(shop.server.requestsTo("GET", productsPath).size(), 1);
        // Clearing also changes the field's text, which could start a delayed search of its own.
        // Waiting here proves that the immediate search is the only one.
        waitPastDelays();
        QCOMPARE(shop.targets("GET", productsPath), QStringList{productsPath + "?active=true&limit=50&offset=0"});
    }

    void switchListsInactiveProductsOnly()
    {
        Shop shop;
        auto* screen = new ProductListScreen(shop.app());
        shop.window.navigator().push(screen);
        QTRY_VERIFY(!screen->isLoading());
        // Set after the first load, so the row p-9 can only come from the request that the switch
        // triggers.
        shop.server.on("GET", productsPath, FakeReply::ok(page(Json::array({row("p-9", "Old Bran", "5", false)}), 1)));
        shop.server.clearRequests();
        shop.find<SwitchButton>("product_show_inactive_switch")->click();
        QTRY_VERIFY(shop.find("product_row_p-9"));
        QCOMPARE(shop.targets("GET", productsPath), QStringList{productsPath + "?active=false&limit=50&offset=0"});
        QCOMPARE(pillText(shop.find("product_row_p-9"), "product_row_inactive"), "INACTIVE");
    }

    void olderReplyArrivingLateIsDropped()
    {
        Shop shop;
        // The lambda is called on the spot because `hold` is a field to be set on the finished
        // reply. The server keeps this reply back until `releaseHeld()`, and the next list request
        // gets the standing one.
        shop.server.once("GET", productsPath, [] {
            FakeReply held = FakeReply::ok(page(Json::array({row("old", "Old reply", "1")}), 1));
            held.hold = true;
            return held;
        }());
        auto* screen = new ProductListScreen(shop.app());
        shop.window.navigator().push(screen);
        // The first request must have reached the server before the refresh, or the two could take
        // each other's replies.
        QTRY_COMPARE(shop.server.heldCount(), 1);
        shop.server.on("GET", productsPath, FakeReply::ok(page(Json::array({row("new", "New reply", "2")}), 1)));
        shop.find<QToolButton>("product_list_refresh_button")->click();
        QTRY_VERIFY(shop.find("product_row_new"));
        shop.server.releaseHeld();
        // That something does not happen cannot be polled for, so the late reply gets a fixed time
        // to arrive and be ignored.
        QTest::qWait(200);
        QVERIFY(!shop.find("product_row_old"));
        QVERIFY(shop.find("product_row_new"));
        QVERIFY(!screen->isLoading());
    }

    void failuresKeepTheRowsShown()
    {
        Shop shop;
        shop.server.on("GET", stockPath, FakeReply::error(500, "INTERNAL_ERROR", "Report down"));
        auto* screen = new ProductListScreen(shop.app());
        shop.window.navigator().push(screen);
        // The stock summary fails in this test from the start, and the product rows must appear
        // all the same.
        QTRY_VERIFY(shop.find("product_row_p-1"));

        shop.server.on("GET", productsPath, FakeReply::error(503, "UNAVAILABLE", "Catalogue unavailable"));
        shop.find<QToolButton>("product_list_refresh_button")->click();
        QTRY_COMPARE(shop.labelText("product_list_error_text"), "Catalogue unavailable");
        QVERIFY(shop.find("product_list_error")->isVisible());
        QVERIFY(shop.find("product_list_error_icon"));
        QVERIFY(shop.find("product_row_p-1"));

        // An unreadable reply is a failure too, never an empty list; the flag ends and the rows stay.
        shop.server.on("GET", productsPath, FakeReply::ok({{"products", Json::array()}, {"total", 3.0}}));
        shop.find<QToolButton>("product_list_refresh_button")->click();
        // The banner is still up from the 503, so waiting for it would succeed at once; the
        // loading flag is what marks the end of this attempt. The total goes out as the fraction
        // 3.0, which is not accepted as a count, and the message must name that field.
        QTRY_VERIFY(!screen->isLoading());
        QVERIFY(shop.labelText("product_list_error_text").contains("total"));
        QVERIFY(shop.find("product_row_p-1"));
    }

    void detailHidesManagingWithoutThePermission()
    {
        Shop shop({"pos.sell"});
        shop.server.on("GET", productsPath + "/p-1", FakeReply::ok(product()));
        // The status contradicts the quantity on purpose: 12.5 in stock, yet OUT_OF_STOCK. The
        // badge must repeat the server's verdict instead of working one out from the number.
        shop.server.on("GET", stockPath, FakeReply::ok(stock(Json::array({stockLine("p-1", "12.500", "KG", "OUT_OF_STOCK")}))));
        auto* screen = new ProductDetailScreen(shop.app(), "p-1");
        shop.window.navigator().push(screen);
        QTRY_VERIFY(shop.find("product_detail_stock_card"));

        QCOMPARE(shop.labelText("title_bar_title"), "Cattle Feed Premium");
        QCOMPARE(pillText(shop.top(), "product_detail_status_badge"), "ACTIVE");
        QCOMPARE(shop.labelText("product_detail_stock_quantity"), "12.5 KG");
        QCOMPARE(pillText(shop.top(), "product_detail_stock_status"), "OUT_OF_STOCK");
        QCOMPARE(shop.labelText("product_detail_tax_profile"), "Configured");
        // The barcode and alias parts are not built at all here, whereas the two buttons below
        // exist and are merely hidden, so the checks differ.
        QVERIFY(!shop.find("product_detail_barcodes") && !shop.find("product_detail_aliases"));
        QVERIFY(!shop.find("product_detail_edit_button")->isVisible());
        QVERIFY(!shop.find("product_detail_toggle_status_button")->isVisible());
    }

    void detailAnswersWhetherSomethingChanged()
    {
        Shop shop;
        shop.server.on("GET", productsPath + "/p-1", FakeReply::ok(product()));
        shop.server.on("POST", productsPath + "/p-1/status", FakeReply::ok({{"id", "p-1"}}));
        auto* viewed = new ProductDetailScreen(shop.app(), "p-1");
        // The task answers once the screen is left: false if nothing was changed, true after a
        // status change. The two halves of this test cover one answer each.
        auto left = shop.window.navigator().pushFor<bool>(viewed);
        QTRY_VERIFY(!viewed->isLoading());
        auto* toggle = shop.find<QPushButton>("product_detail_toggle_status_button");
        QVERIFY(toggle->isVisible());
        QCOMPARE(toggle->text(), "Deactivate Product");

        QString asked;
        DialogAnswerer::answerNext([&asked](QDialog& dialog) {
            asked = dialog.findChild<QLabel*>("confirm_message")->text();
            QVERIFY(dialog.findChild<QPushButton*>("product_detail_confirm_status_button"));
            clickButton(dialog, "Cancel");
        });
        toggle->click();
        // `asked` is filled inside the dialog's callback, so this wait also proves that the
        // confirmation came up. The dialog must then be gone before going back, so that the step
        // back concerns the screen.
        QTRY_VERIFY(asked.contains("search, sale, or receiving screens"));
        QTRY_VERIFY(!shop.window.window().findChild<QDialog*>("confirm_dialog"));
        shop.back();
        QCOMPARE(resultOf(left), std::optional<bool>(false));
        QCOMPARE(countAfterDelays(shop.server, "POST", productsPath + "/p-1/status"), 0);

        auto* changed = new ProductDetailScreen(shop.app(), "p-1");
        auto afterChange = shop.window.navigator().pushFor<bool>(changed);
        QTRY_VERIFY(!changed->isLoading());
        // The status reply holds just the id, so the new badge has to come from reading the
        // product again. The inactive version must therefore be in place before the button is
        // clicked.
        Json inactive = product();
        inactive["active"] = false;
        shop.server.on("GET", productsPath + "/p-1", FakeReply::ok(inactive));
        answerConfirm("product_detail_confirm_status_button");
        shop.find<QPushButton>("product_detail_toggle_status_button")->click();
        QTRY_COMPARE(pillText(shop.top(), "product_detail_status_badge"), "INACTIVE");
        // The body names the state wanted, not a request to flip it, so sending it twice would
        // have the same meaning.
        QCOMPARE(shop.server.requestsTo("POST", productsPath + "/p-1/status").first().body, R"({"active":false})");
        QCOMPARE(shop.find<QPushButton>("product_detail_toggle_status_button")->text(), "Activate Product");
        // The button is enabled again when the change has run its course; going back earlier would
        // leave in the middle of it.
        QTRY_VERIFY(shop.find<QPushButton>("product_detail_toggle_status_button")->isEnabled());
        shop.back();
        QCOMPARE(resultOf(afterChange), std::optional<bool>(true));
    }

    void listReloadsOnlyAfterAChange()
    {
        Shop shop;
        shop.server.on("GET", productsPath + "/p-1", FakeReply::ok(product()));
        shop.server.on("POST", productsPath + "/p-1/status", FakeReply::ok({{"id", "p-1"}}));
        auto* list = new ProductListScreen(shop.app());
        shop.window.navigator().push(list);
        QTRY_VERIFY(shop.find("product_row_p-1"));
        // Counts only the list's exact path, so the reads made by the detail screen do not disturb
        // it.
        const auto listLoads = [&] { return shop.server.countOf("GET", productsPath); };

        shop.tap(shop.find("product_row_p-1"));
        QTRY_VERIFY(qobject_cast<ProductDetailScreen*>(shop.top()));
        QTRY_VERIFY(!static_cast<ProductDetailScreen*>(shop.top())->isLoading());
        shop.back();
        QTRY_COMPARE(shop.top(), static_cast<QWidget*>(list));
        // Gives an unwanted reload time to show up before the count is held to the first load
        // alone.
        waitPastDelays();
        QCOMPARE(listLoads(), 1);

        shop.tap(shop.find("product_row_p-1"));
        QTRY_VERIFY(qobject_cast<ProductDetailScreen*>(shop.top()));
        QTRY_VERIFY(!static_cast<ProductDetailScreen*>(shop.top())->isLoading());
        answerConfirm("product_detail_confirm_status_button");
        shop.find<QPushButton>("product_detail_toggle_status_button")->click();
        // `changed()` is waited for first, because the loading flag is already false before the
        // click has taken effect.
        QTRY_VERIFY(static_cast<ProductDetailScreen*>(shop.top())->changed());
        QTRY_VERIFY(!static_cast<ProductDetailScreen*>(shop.top())->isLoading());
        shop.back();
        QTRY_COMPARE(listLoads(), 2);
    }

    // Rows with several mistakes fix the order of the checks: SKU, then name, then units, then
    // figures. The "no units" row also has the bad price "1,200", yet the units message must win.
    // Figures with a grouping comma, a second decimal point or letters are refused, not repaired.
    void formChecksInOrderAndSendsNothing_data()
    {
        QTest::addColumn<QString>("sku");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("units");
        QTest::addColumn<QString>("figureKey");
        QTest::addColumn<QString>("figure");
        QTest::addColumn<QString>("message");
        QTest::newRow("blank SKU and name") << "   " << "" << false << "" << "" << "SKU is required";
        QTest::newRow("no name") << "A-1" << " " << true << "" << "" << "Product name is required";
        QTest::newRow("no units") << "A-1" << "Bran" << false << "product_form_mrp_field" << "1,200"
                                  << "Default sale, purchase, and base UOMs are all required";
        QTest::newRow("grouped price") << "A-1" << "Bran" << true << "product_form_selling_price_field" << "1,200"
                                       << "Selling price is not a valid number";
        QTest::newRow("two points") << "A-1" << "Bran" << true << "product_form_pack_size_field" << "12.5.1"
                                    << "Pack size is not a valid number";
        QTest::newRow("letters") << "A-1" << "Bran" << true << "product_form_weight_field" << "abc"
                                 << "Standard weight is not a valid number";
    }

    void formChecksInOrderAndSendsNothing()
    {
        QFETCH(QString, sku);
        QFETCH(QString, name);
        QFETCH(bool, units);
        QFETCH(QString, figureKey);
        QFETCH(QString, figure);
        QFETCH(QString, message);
        Shop shop;
        Form form(shop, std::nullopt);
        form.type("product_form_sku_field", sku);
        form.type("product_form_name_field", name);
        if (units)
            form.pickUnits();
        if (!figureKey.isEmpty())
            form.type(figureKey.toLatin1().constData(), figure);
        form.save();
        QTRY_COMPARE(form.error(), message);
        // A refused save must not reach the server. `Form` has already cleared the option reads,
        // so the count over all paths must be zero.
        QCOMPARE(countAfterDelays(shop.server), 0);
        QVERIFY(form.isOpen());
        QVERIFY(!form.screen->isSaving());
        // The refused figure stays as the user typed it, ready to be corrected.
        if (!figureKey.isEmpty())
            QCOMPARE(form.field(figureKey.toLatin1().constData())->text(), figure);
    }

    void createSendsEveryFigureInItsForm()
    {
        Shop shop;
        shop.server.on("POST", productsPath, FakeReply::json(201, {{"id", "p-new"}}));
        shop.server.on("GET", productsPath + "/p-new", FakeReply::ok(product("p-new")));
        Form form(shop, std::nullopt);
        // The starting values matter because they are sent even when untouched: type FEED, with
        // batch and stock alert on and the other three switches off. Only loose sale is flipped
        // below.
        QCOMPARE(shop.find<QComboBox>("product_form_product_type_dropdown")->currentText(), "FEED");
        QVERIFY(shop.find<SwitchButton>("product_form_batch_required_switch")->isChecked());
        QVERIFY(!shop.find<SwitchButton>("product_form_expiry_required_switch")->isChecked());
        QVERIFY(!shop.find<SwitchButton>("product_form_loose_sale_switch")->isChecked());
        QVERIFY(!shop.find<SwitchButton>("product_form_scale_required_switch")->isChecked());
        QVERIFY(shop.find<SwitchButton>("product_form_stock_alert_switch")->isChecked());

        form.type("product_form_sku_field", " N-1 ");
        form.type("product_form_name_field", "New Feed");
        form.type("product_form_hsn_field", "  ");
        form.pickUnits();
        // The figures show the number handling. 10.005 rounds up to "10.01", though a binary
        // double cannot hold it exactly, and a price of forty digits survives whole, which a
        // double could not do. " 1e3 " becomes "1000.00". Prices get two decimals, while pack size
        // keeps "-5" and ".5" only gains its leading zero.
        form.type("product_form_mrp_field", "10.005");
        form.type("product_form_selling_price_field", "1234567890123456789012345678901234567890");
        form.type("product_form_min_price_floor_field", " 1e3 ");
        form.type("product_form_pack_size_field", "-5");
        form.type("product_form_reorder_level_field", ".5");
        form.type("product_form_barcode_input", "  8901  ");
        shop.find<QPushButton>("product_form_add_barcode_button")->click();
        QCOMPARE(form.field("product_form_barcode_input")->text(), QString());
        // The first barcode was stored trimmed as "8901", so this one is a duplicate. It adds no
        // chip and stays in the input, whereas an accepted code clears it.
        form.type("product_form_barcode_input", "8901");
        shop.find<QPushButton>("product_form_add_barcode_button")->click();
        QCOMPARE(form.field("product_form_barcode_input")->text(), "8901");
        QVERIFY(shop.find("product_form_barcode_chip_0") && !shop.find("product_form_barcode_chip_1"));
        shop.find<SwitchButton>("product_form_loose_sale_switch")->click();
        form.save();

        QCOMPARE(resultOf(form.closed), std::optional<bool>(true));
        const RecordedRequest post = shop.server.requestsTo("POST", productsPath).first();
        // The raw text is compared, which also fixes the key order and the figures as strings. The
        // blank HSN and the options left unpicked are absent from the body, not sent as empty
        // strings or nulls.
        QCOMPARE(QString::fromUtf8(post.body),
                 R"({"sku":"N-1","name":"New Feed","default_sale_uom_id":"uom-bag","default_purchase_uom_id":"uom-bag",)"
                 R"("base_inventory_uom_id":"uom-kg","pack_size":"-5","mrp":"10.01",)"
                 R"("selling_price":"1234567890123456789012345678901234567890.00","reorder_level":"0.5",)"
                 R"("min_price_floor":"1000.00","batch_required":true,"expiry_required":false,)"
                 R"("loose_sale_allowed":true,"scale_required":false,"product_type":"FEED",)"
                 R"("stock_alert_enabled":true,"barcodes":["8901"],"aliases":[]})");
        QVERIFY(!post.header("Idempotency-Key").isEmpty());
        // After the create, the form reads the new product back once before it closes.
        QCOMPARE(shop.server.countOf("GET", productsPath + "/p-new"), 1);
    }

    void acceptedCreateCountsAsSavedAndRetriesKeepTheirKey()
    {
        Shop shop;
        // The two `once` replies answer the first two saves in turn, and the standing 201 answers
        // the third.
        shop.server.once("POST", productsPath, FakeReply::error(500, "INTERNAL_ERROR", "Try again"));
        shop.server.once("POST", productsPath, FakeReply::error(500, "INTERNAL_ERROR", "Try again"));
        shop.server.on("POST", productsPath, FakeReply::json(201, {{"id", "p-new"}}));
        shop.server.on("GET", productsPath + "/p-new", FakeReply::error(500, "INTERNAL_ERROR", "Read failed"));
        Form form(shop, std::nullopt);
        form.type("product_form_sku_field", "N-1");
        form.type("product_form_name_field", "New Feed");
        form.pickUnits();

        form.save();
        QTRY_COMPARE(form.error(), "Try again");
        QVERIFY(!form.screen->isSaving());
        form.save();
        // The second failure shows the same text as the first, so the error label cannot tell them
        // apart. The request count shows that the retry went out, and the saving flag that it
        // ended.
        QTRY_COMPARE(shop.server.countOf("POST", productsPath), 2);
        QTRY_VERIFY(!form.screen->isSaving());
        form.type("product_form_name_field", "New Feed 2");
        form.save();

        // Stored, although the read-back failed: the form closes as saved.
        QCOMPARE(resultOf(form.closed), std::optional<bool>(true));
        const QList<RecordedRequest> posts = shop.server.requestsTo("POST", productsPath);
        QCOMPARE(posts.size(), 3);
        // An unchanged retry repeats its key, so a server can recognise it as the same create. The
        // third save carries a new name and so is a different request with a key of its own.
        QCOMPARE(posts[1].header("Idempotency-Key"), posts[0].header("Idempotency-Key"));
        QVERIFY(posts[2].header("Idempotency-Key") != posts[0].header("Idempotency-Key"));
    }

    void aLostCreateIsRefilledUnderItsKeyAfterTheFormIsLeft()
    {
        Shop shop;
        // The `QPointer` turns null when the screen is really destroyed, not just popped. Waiting
        // for that makes sure the old form has finished with the shared draft before the next one
        // opens.
        const auto leave = [&shop](Form& form) {
            QPointer<ProductFormScreen> old(form.screen);
            shop.window.navigator().pop();
            QTRY_VERIFY(!old);
        };
        // With the connection closed there is no reply at all, so the client cannot know whether
        // the product was stored. That is the case in which the draft and its key are kept for the
        // next form.
        shop.server.on("POST", productsPath, FakeReply::closeConnection());
        QByteArray key;
        {
            Form form(shop, std::nullopt);
            form.type("product_form_sku_field", "N-1");
            form.type("product_form_name_field", "New Feed");
            form.pickUnits();
            form.save();
            QTRY_VERIFY(!form.error().isEmpty());
            // Opening a `Form` clears the recorded requests, so the first POST found is the one
            // this form sent.
            key = shop.server.requestsTo("POST", productsPath).first().header("Idempotency-Key");
            leave(form);
        }
        {
            // Refilled; left again without saving, it gives the draft up.
            Form form(shop, std::nullopt);
            QCOMPARE(form.field("product_form_sku_field")->text(), "N-1");
            QCOMPARE(form.field("product_form_name_field")->text(), "New Feed");
            leave(form);
        }
        // The draft is kept outside the form and looked up through the app's services, which is
        // how it outlives a screen and can be checked here with no form open.
        QVERIFY(!ProductFormScreen::pendingCreate(shop.app()).kept());

        shop.server.on("GET", productsPath + "/p-new", FakeReply::ok(Json::object()));
        {
            Form form(shop, std::nullopt);
            // The fields hold the same values as in the first round, yet the key must be new,
            // because the earlier draft was given up. This round is then lost and left in the same
            // way, to set up the final one.
            QCOMPARE(form.field("product_form_sku_field")->text(), "");
            form.type("product_form_sku_field", "N-1");
            form.type("product_form_name_field", "New Feed");
            form.pickUnits();
            form.save();
            QTRY_VERIFY(!form.error().isEmpty());
            const QByteArray second = shop.server.requestsTo("POST", productsPath).first().header("Idempotency-Key");
            QVERIFY(second != key);
            leave(form);
            key = second;
        }
        // Nothing is typed this time: the refilled fields and units must be enough to save, and
        // the request must carry the lost attempt's key. Success then drops the draft.
        Form form(shop, std::nullopt);
        shop.server.on("POST", productsPath, FakeReply::json(201, {{"id", "p-new"}}));
        form.save();
        QCOMPARE(resultOf(form.closed), std::optional<bool>(true));
        QCOMPARE(shop.server.requestsTo("POST", productsPath).first().header("Idempotency-Key"), key);
        QVERIFY(!ProductFormScreen::pendingCreate(shop.app()).kept());
    }

    void editFillsTheFormAndKeepsAnUnknownOption()
    {
        Shop shop;
        shop.server.on("PUT", productsPath + "/p-1", FakeReply::ok({{"id", "p-1"}}));
        shop.server.on("GET", productsPath + "/p-1", FakeReply::ok(product()));
        Form form(shop, ProductDetail::fromJson(product()));
        // The SKU is locked while editing, but it still goes out in the body checked below.
        QVERIFY(!form.field("product_form_sku_field")->isEnabled());
        QCOMPARE(form.field("product_form_sku_field")->text(), "CF-50");
        QCOMPARE(form.field("product_form_mrp_field")->text(), "120.00");
        QCOMPARE(form.field("product_form_selling_price_field")->text(), "110.50");
        QCOMPARE(form.field("product_form_pack_size_field")->text(), "25");
        // No entry matches "cat-gone", so the drop-down shows no choice. The form must still send
        // the product's own category, or saving an unrelated edit would wipe it.
        QCOMPARE(shop.find<QComboBox>("product_form_category_dropdown")->currentIndex(), -1);
        QCOMPARE(shop.find<QComboBox>("product_form_brand_dropdown")->currentText(), "Kaveri");
        QCOMPARE(shop.find<QComboBox>("product_form_base_uom_dropdown")->currentText(), "Kilogram (KG)");
        // A wheel turn over a closed drop-down normally moves its selection, which here would
        // replace "cat-gone" with "cat-1" unnoticed.
        wheelOver(shop.find("product_form_category_dropdown"));  // scrolling the form past it is no pick
        form.save();

        QCOMPARE(resultOf(form.closed), std::optional<bool>(true));
        const Json sent = shop.server.requestsTo("PUT", productsPath + "/p-1").first().json();
        QCOMPARE(textAt(sent, "sku"), "CF-50");
        QCOMPARE(textAt(sent, "category_id"), "cat-gone");
        QCOMPARE(textAt(sent, "mrp"), "120.00");
        // The id is already in the path, and the active state has its own request on the detail
        // screen, so neither belongs in this body.
        QVERIFY(!sent.contains("id") && !sent.contains("active"));
    }

    // A failed option list shows the first failure above the form, which stays usable; Retry
    // reads the lists again and fills the drop-downs.
    void failedOptionListShowsTheFirstFailureWithRetry()
    {
        Shop shop;
        shop.server.once("GET", "/api/v1/uoms", FakeReply::error(500, "INTERNAL_ERROR", "Units down"));
        shop.server.once("GET", "/api/v1/tax-profiles", FakeReply::error(500, "INTERNAL_ERROR", "Tax down"));
        Form form(shop, std::nullopt);
        auto* failure = shop.find("product_form_options_error");
        QVERIFY(failure && failure->isVisible());
        QCOMPARE(shop.labelText("product_form_options_error_text"), "Units down");
        QVERIFY(shop.find("product_form")->isVisible());
        QCOMPARE(shop.find<QComboBox>("product_form_sale_uom_dropdown")->count(), 0);
        // The category list itself was answered, yet its drop-down stays empty too: one failed
        // list holds back the filling of them all.
        QCOMPARE(shop.find<QComboBox>("product_form_category_dropdown")->count(), 0);
        form.type("product_form_sku_field", "N-1");
        form.type("product_form_name_field", "New Feed");
        form.save();
        // Checks still run without the options, and the save stops at the units, which cannot be
        // picked from empty drop-downs.
        QTRY_COMPARE(form.error(), "Default sale, purchase, and base UOMs are all required");

        auto* retry = shop.find<QPushButton>("product_form_options_error_retry");
        QVERIFY(retry && retry->isVisible());
        // The two failures were scripted for one use each, so the retry gets the standing replies
        // from `Shop`.
        retry->click();
        QTRY_COMPARE(shop.find<QComboBox>("product_form_sale_uom_dropdown")->count(), 2);
        QTRY_VERIFY(!form.screen->isLoadingOptions());
        QVERIFY(!failure->isVisible());
        QCOMPARE(shop.find<QComboBox>("product_form_tax_profile_dropdown")->count(), 1);
        // What was typed before the retry must survive the refilling of the drop-downs.
        QCOMPARE(shop.find<QLineEdit>("product_form_name_field")->text(), "New Feed");
        // The first, failed read was cleared by `Form`, so this one is the retry's.
        QCOMPARE(shop.server.countOf("GET", "/api/v1/uoms"), 1);
    }

    void deletingAChipRenumbersTheRest()
    {
        Shop shop;
        Form form(shop, std::nullopt);
        for (const char* alias : {"maatu", "theevanam", "kaalnadai"}) {
            form.type("product_form_alias_input", QString::fromLatin1(alias));
            QTest::keyClick(form.field("product_form_alias_input"), Qt::Key_Return);
        }
        // Chips are named by position. With chip 0 of three gone, "theevanam" moves from 1 to 0
        // and "kaalnadai" from 2 to 1, and the name ending in 2 disappears. The checks do not
        // wait, so the renumbering has to be done by the time the click returns.
        shop.find("product_form_alias_chip_0")->findChild<QToolButton*>("chip_delete")->click();
        QCOMPARE(shop.find("product_form_alias_chip_0")->findChild<QLabel*>("chip_text")->text(), "theevanam");
        QCOMPARE(shop.find("product_form_alias_chip_1")->findChild<QLabel*>("chip_text")->text(), "kaalnadai");
        QVERIFY(!shop.find("product_form_alias_chip_2"));
    }
};

// Creates the `QApplication` that widgets need and then runs the slots. The moc output is included
// below because the class with `Q_OBJECT` is defined in this source file and not in a header.
QTEST_MAIN(ProductScreensTest)
#include "test_product_screens.moc"
