// Texts and figures across the screens, and what stays true after a write: the product list pages on by
// offset and says what it shows of how many; an amount that was mended takes its message away; Cash In /
// Cash Out stays marked; a CSV export says where it went; an outbox row shows its amount; long names show
// whole on hover; an edit the server refused opens again as it was typed; a reload that fails after a
// write leaves no record read before it; and the dialogs answer Enter and Escape as their buttons say.

#include "core/export/csv_export.h"
#include "core/widgets/busy_button.h"
#include "core/json/json.h"
#include "core/platform/platform_plugins.h"
#include "core/session/auth_session.h"
#include "core/theme/app_theme.h"
#include "core/ui/app_dialog.h"
#include "core/ui/dialog_answerer.h"
#include "core/ui/form_dialog.h"
#include "core/ui/message_bar_host.h"
#include "core/ui/navigator.h"
#include "core/widgets/failure_box.h"
#include "fake_api_server.h"
#include "features/auth/login_screen.h"
#include "features/customers/customer_form_dialog.h"
#include "features/customers/customer_ledger_screen.h"
#include "features/eod/cash_movement_dialog.h"
#include "features/platform/tenant_card.h"
#include "features/pos/cart_total_bar.h"
#include "features/products/product_form_screen.h"
#include "features/products/product_list_screen.h"
#include "features/returns/return_screen.h"
#include "features/supplier/supplier_detail_screen.h"
#include "features/supplier/supplier_form_dialog.h"
#include "features/sync/outbox_tile.h"
#include "catalogue_product_reply.h"
#include "recording_platforms.h"
#include "run_task.h"
#include "shared/catalogue/product_card.h"
#include "shared/catalogue/product_detail.h"
#include "test_app.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

#include <optional>

using namespace trovel;
using namespace trovel::test;

namespace {

// Serves for the list; a single product is this path with its id added, such as "/p-1".
const QString productsPath = QStringLiteral("/api/v1/products");
const QString customerPath = QStringLiteral("/api/v1/customers/c1");
const QString supplierPath = QStringLiteral("/api/v1/suppliers/s1");

// A shop signed in with the given permissions over a fake server, with a first route under the screens.
struct Shop {
    // Members are destroyed in reverse order, so the window and its screens go first, then the
    // services, the share and last the server. Moving one would let a screen or service outlive
    // something it uses.
    FakeApiServer server;
    // The services are given its address through PlatformPlugins, so it has to be declared before
    // them.
    RecordingShare share;
    // Optional because it cannot be built in the member list: the base URL is taken after listen()
    // in the constructor body.
    std::optional<TestServices> services;
    TestWindow window;

    // Signs in through the real login call, so the permissions reach the session by the same reply
    // a server would send. On return the shop is signed in, its request log is empty and one blank
    // route is on the navigator.
    explicit Shop(const QStringList& permissions)
    {
        server.listen();
        PlatformPlugins platform;
        platform.share = &share;
        services.emplace(server.baseUrl(), platform);
        // Starts as an explicit array, so a shop without permissions sends an empty list and not
        // null.
        Json codes = Json::array();
        for (const QString& code : permissions)
            codes.push_back(code.toStdString());
        server.on("POST", "/api/v1/auth/login",
                  FakeReply::ok({{"tenant_id", "t-1"}, {"access_token", "acc"}, {"refresh_token", "ref"},
                                 {"display_name", "Meena"}, {"permissions", codes}}));
        // The task is run to its end before going on. A QVERIFY here would merely leave the
        // constructor and let the test carry on signed out, so a failed login stops the whole run.
        if (!runTask((*services)->authSession().login("meena", "secret")))
            qFatal("the test login failed");
        server.on("GET", "/api/v1/reports/stock-summary",
                  FakeReply::ok({{"products", Json::array()}, {"low_stock_count", 0}, {"out_of_stock_count", 0}}));
        // Forgets the login request, so tests that count or list requests see only those of their
        // screens.
        server.clearRequests();
        // Gives the navigator a route to return to when a test pops its screen.
        window.navigator().push(new QWidget);
    }

    // One star opens the optional, the other takes the AppServices out of TestServices.
    AppServices& app() { return **services; }

    template <class Screen>
    Screen* push(Screen* screen)
    {
        (void)window.navigator().push(screen);
        // Hands back the pointer with its own type, so a test can make, push and keep a screen in
        // one statement.
        return screen;
    }

    // Text of the message now on view, or an empty string when there is none, so it can be
    // compared directly while waiting for a message.
    QString bar() const
    {
        // The cast is needed because messages() is not const; the window is only read.
        const MessageBar* shown = const_cast<TestWindow&>(window).messages().current();
        return shown ? shown->text : QString();
    }
    // Requests are matched by path alone, but the targets returned include the query. That is how
    // the paging test sees offset and limit.
    QStringList targets(const QString& method, const QString& path) const
    {
        QStringList sent;
        for (const RecordedRequest& request : server.requestsTo(method, path))
            sent << request.target();
        return sent;
    }
};

// Makes count products numbered on from the given index: productRows(50, 8) yields p-50 to p-57.
// Pages built this way share no ids, and each id ends up in the object name of its row.
Json productRows(int from, int count)
{
    Json rows = Json::array();
    for (int i = from; i < from + count; ++i) {
        const std::string id = "p-" + std::to_string(i);
        rows.push_back({{"id", id}, {"sku", "SKU-" + id}, {"name", "Product " + std::to_string(i)},
                        {"active", true}, {"selling_price", "10.00"}});
    }
    return rows;
}

// The id matches customerPath. Only the name varies, so a test can tell the record before a rename
// from the one after it.
Json customer(const char* name)
{
    return {{"id", "c1"},           {"customer_code", "CUST-0001"}, {"name", name},
            {"local_name", nullptr}, {"phone", "+919842012345"},   {"whatsapp_phone", nullptr},
            {"email", nullptr},      {"gstin", nullptr},           {"customer_type", "FARMER"},
            {"status", "ACTIVE"},    {"credit_limit", "10000.00"}, {"outstanding_balance", "700.00"},
            {"available_credit", "9300.00"}, {"risk_status", "LOW"}};
}

Json supplier(const char* name)
{
    return {{"id", "s1"},           {"supplier_code", "SUP-0001"}, {"name", name},
            {"trade_name", nullptr}, {"phone", nullptr},           {"gstin", nullptr},
            {"email", nullptr},      {"payment_terms_days", 15},   {"outstanding_payable", "77500.00"},
            {"status", "ACTIVE"}};
}

// Answers the next dialog: the fields set, then the button pressed.
void answerWith(QMap<QString, QString> fields, QString button)
{
    // Captured by value, because the answer runs when a dialog opens, after this function has
    // returned.
    DialogAnswerer::answerNext([fields, button](QDialog& dialog) {
        for (auto it = fields.cbegin(); it != fields.cend(); ++it)
            dialog.findChild<QLineEdit*>(it.key())->setText(it.value());
        // Comes after the fields, since submitting reads them and may close the dialog.
        dialog.findChild<QPushButton*>(button)->click();
    });
}

// Answers the next dialog with what its field holds, then cancels it.
void readThenCancel(const QString& field, QString* seen)
{
    // The pointer is written when the dialog opens, so the caller's string has to live until then.
    DialogAnswerer::answerNext([field, seen](QDialog& dialog) {
        *seen = dialog.findChild<QLineEdit*>(field)->text();
        dialog.reject();
    });
}

// A missing widget counts as not visible. Uses isVisible(), so the window around it must be shown
// as well.
bool visibleIn(const QWidget* root, const QString& key)
{
    const auto* found = root->findChild<QWidget*>(key);
    return found && found->isVisible();
}

}  // namespace

// Each test builds its own shop, window or parent, so they can run alone and in any order. What
// they share is the theme and the static DialogAnswerer.
class ScreenTextsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppTheme::lightTheme().apply(*qApp); }
    // A test that stops early can leave an answer waiting, which would then answer the first
    // dialog of the next test.
    void cleanup() { DialogAnswerer::clear(); }

    // 58 products: the first 50, "50 of 58 products" and "Show more"; the rest from offset 50.
    void productListFetchesTheNextPageByOffset()
    {
        Shop shop({"product.manage"});
        // The two one-time replies are used in order, first page and then second. Both give the
        // total as 58, which is what tells the list that 50 rows are not the end.
        shop.server.once("GET", productsPath, FakeReply::ok({{"products", productRows(0, 50)}, {"total", 58}}));
        shop.server.once("GET", productsPath, FakeReply::ok({{"products", productRows(50, 8)}, {"total", 58}}));
        auto* screen = shop.push(new ProductListScreen(shop.app()));
        QTRY_COMPARE(screen->products().size(), std::size_t(50));
        // The rows can be in place before the load has ended, so the chip and button are looked at
        // only after it.
        QTRY_VERIFY(!screen->isLoading());
        QCOMPARE(screen->findChild<QLabel*>("product_count_chip")->text(), "50 of 58 products");
        auto* more = screen->findChild<QPushButton*>("product_list_show_more");
        QTRY_VERIFY(more->isVisible());

        more->click();
        QTRY_COMPARE(screen->products().size(), std::size_t(58));
        // The second offset is the number of rows already held, and the limit stays 50 although
        // only 8 remain.
        QCOMPARE(shop.targets("GET", productsPath),
                 (QStringList{productsPath + "?active=true&limit=50&offset=0",
                              productsPath + "?active=true&limit=50&offset=50"}));
        // 50 + 8 reaches the total, so the "of" form is dropped and "Show more" goes away.
        QCOMPARE(screen->findChild<QLabel*>("product_count_chip")->text(), "58 products");
        QVERIFY(!more->isVisible());
        // Checks the first and last row, which shows that the second page was added to the first
        // instead of replacing it.
        QVERIFY(screen->findChild<QWidget*>("product_row_p-0") && screen->findChild<QWidget*>("product_row_p-57"));
    }

    // Scrolling to the end of the rows fetches the next page as well.
    void productListPagesOnAtTheEndOfTheScroll()
    {
        Shop shop({"product.manage"});
        // With a total of 120 the list is still incomplete after two pages, so the chip must keep
        // its "of" form at 100 rows.
        shop.server.once("GET", productsPath, FakeReply::ok({{"products", productRows(0, 50)}, {"total", 120}}));
        shop.server.once("GET", productsPath, FakeReply::ok({{"products", productRows(50, 50)}, {"total", 120}}));
        auto* screen = shop.push(new ProductListScreen(shop.app()));
        QTRY_COMPARE(screen->products().size(), std::size_t(50));
        QTRY_VERIFY(!screen->isLoading());
        auto* area = screen->findChild<QScrollArea*>();
        QVERIFY(area);
        // The scroll range is zero until the rows are laid out. Setting the value before that
        // would move nothing and fetch nothing.
        QTRY_VERIFY(area->verticalScrollBar()->maximum() > 0);
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        QTRY_COMPARE(screen->products().size(), std::size_t(100));
        QCOMPARE(screen->findChild<QLabel*>("product_count_chip")->text(), "100 of 120 products");
    }

    // A failed search of a new query shows no figure of the earlier one.
    void productCountGoesWithItsRows()
    {
        Shop shop({"product.manage"});
        shop.server.on("GET", productsPath, FakeReply::ok({{"products", productRows(0, 1)}, {"total", 1}}));
        auto* screen = shop.push(new ProductListScreen(shop.app()));
        QTRY_VERIFY(!screen->isLoading() && screen->products().size() == 1);
        auto* count = screen->findChild<QLabel*>("product_count_chip");
        // One row takes the singular.
        QCOMPARE(count->text(), "1 product");
        // Takes the place of the good reply on the same path, so the first load succeeds and the
        // search fails.
        shop.server.on("GET", productsPath, FakeReply::error(500, "INTERNAL", "Search is down"));
        // Changing the text is enough to start the search; no button is pressed. The wait below
        // covers the time until its reply.
        screen->findChild<QLineEdit*>("product_search_field")->setText("bran");
        QTRY_VERIFY(screen->errorText().has_value());
        // The single row belonged to the earlier query, so it must go together with its figure
        // even though the new query brought nothing.
        QVERIFY(screen->products().empty());
        QVERIFY(!count->isVisible());
    }

    // A rename the server refused (the GSTIN, say): "Edit Customer" opens again with what was typed.
    void customerEditRefusedOpensAgainAsTyped()
    {
        Shop shop({"credit.configure"});
        shop.server.on("GET", customerPath, FakeReply::ok(customer("Murugesan Dairy Farm")));
        shop.server.on("GET", customerPath + "/ledger", FakeReply::ok({{"entries", Json::array()}}));
        // A 422 with a message: the server understood the edit and refused it. The stored record
        // keeps its old name in the replies above.
        shop.server.on("PUT", customerPath, FakeReply::error(422, "VALIDATION_ERROR", "Invalid GSTIN"));
        auto* screen = shop.push(new CustomerLedgerScreen(shop.app(), "c1"));
        QTRY_VERIFY(screen->customer().has_value());

        // Set before editCustomer() runs, because the dialog opens inside that task and is
        // answered there.
        answerWith({{"customer_name_field", "Murugesan Dairy"}, {"customer_gstin_field", "33XX"}},
                   "customer_form_submit");
        runTask(screen->editCustomer());
        // The server's own message reaches the bar. The task has ended by now, so no waiting is
        // needed.
        QCOMPARE(shop.bar(), "Invalid GSTIN");

        QString name;
        QString gstin;
        // Capturing by reference is fine here, as runTask() finishes while both strings are still
        // in scope.
        DialogAnswerer::answerNext([&](QDialog& dialog) {
            name = dialog.findChild<QLineEdit*>("customer_name_field")->text();
            gstin = dialog.findChild<QLineEdit*>("customer_gstin_field")->text();
            dialog.findChild<QPushButton*>("form_cancel")->click();
        });
        runTask(screen->editCustomer());
        QCOMPARE(name, "Murugesan Dairy");
        QCOMPARE(gstin, "33XX");
        // Cancel gave the draft up: the next opening shows the stored record.
        readThenCancel("customer_name_field", &name);
        runTask(screen->editCustomer());
        QCOMPARE(name, "Murugesan Dairy Farm");
    }

    // A rename the server took, whose reload cannot be read: no account of before stays on view.
    void customerRenameWhoseReloadFailsShowsNoStaleAccount()
    {
        Shop shop({"credit.configure"});
        shop.server.on("GET", customerPath, FakeReply::ok(customer("Murugesan Dairy Farm")));
        shop.server.on("GET", customerPath + "/ledger", FakeReply::ok({{"entries", Json::array()}}));
        // The write's reply holds only the id, so the new name can reach the screen just by
        // reading the record again.
        shop.server.on("PUT", customerPath, FakeReply::ok({{"id", "c1"}}));
        auto* screen = shop.push(new CustomerLedgerScreen(shop.app(), "c1"));
        QTRY_VERIFY(screen->customer().has_value());

        // Valid JSON with the wrong shape: the id is a number and the other fields are absent. Set
        // after the first load, so it hits only the reload that follows the rename.
        shop.server.on("GET", customerPath, FakeReply::raw(200, "{\"id\": 7}", "application/json"));
        answerWith({{"customer_name_field", "Murugesan Dairy"}}, "customer_form_submit");
        runTask(screen->editCustomer());
        // The write itself succeeded and is reported so, even though the reload after it failed.
        // The two outcomes are shown apart, one in the bar and one on the screen.
        QCOMPARE(shop.bar(), "Customer updated");
        QVERIFY(screen->errorText().has_value());
        // The account is dropped, not just covered by the error, so later code cannot act on the
        // old figures.
        QVERIFY(!screen->customer().has_value());
        auto* failure = screen->findChild<FailureBox*>("customer_ledger_error");
        QVERIFY(failure && failure->isVisible());
        // No label of the screen still names the customer as stored before the rename.
        for (const QLabel* label : screen->findChildren<QLabel*>()) {
            // Compares with the full old name. The new one, "Murugesan Dairy", is its beginning
            // and does not contain it, so a label with the new name would pass. Hidden labels are
            // left out, since nobody sees them.
            if (label->isVisible())
                QVERIFY2(!label->text().contains("Murugesan Dairy Farm"), qPrintable(label->text()));
        }
        // Retry reads it again.
        shop.server.on("GET", customerPath, FakeReply::ok(customer("Murugesan Dairy")));
        // Calls load() directly and checks its result, which is true once the record can be read.
        QVERIFY(runTask(screen->load()));
        QCOMPARE(screen->customer()->name, "Murugesan Dairy");
    }

    void supplierEditRefusedOpensAgainAsTyped()
    {
        Shop shop({"supplier.manage"});
        shop.server.on("GET", supplierPath, FakeReply::ok(supplier("Erode Feed Mills")));
        shop.server.on("GET", supplierPath + "/ledger", FakeReply::ok({{"entries", Json::array()}}));
        shop.server.on("PUT", supplierPath, FakeReply::error(422, "VALIDATION_ERROR", "Invalid GSTIN"));
        auto* screen = shop.push(new SupplierDetailScreen(shop.app(), "s1"));
        QTRY_VERIFY(screen->detail().has_value());

        answerWith({{"supplier_name_field", "Erode Feeds"}, {"supplier_gstin_field", "33YY"}}, "supplier_form_submit");
        // The button is looked up as a plain QWidget, which has no click() of its own, so the slot
        // is called by name. Its class has to keep an invokable "click".
        QMetaObject::invokeMethod(screen->findChild<QWidget*>("edit_supplier_button"), "click");
        // The edit runs on its own after the click, unlike the customer test where the task is
        // awaited, so the outcome has to be polled for.
        QTRY_COMPARE(shop.bar(), "Invalid GSTIN");
        QString name;
        readThenCancel("supplier_name_field", &name);
        QMetaObject::invokeMethod(screen->findChild<QWidget*>("edit_supplier_button"), "click");
        // The string stays empty until the dialog opens and is read, so this also waits for the
        // second opening.
        QTRY_COMPARE(name, "Erode Feeds");
    }

    void supplierChangeWhoseReloadFailsShowsNoStaleSupplier()
    {
        Shop shop({"supplier.manage"});
        shop.server.on("GET", supplierPath, FakeReply::ok(supplier("Erode Feed Mills")));
        shop.server.on("GET", supplierPath + "/ledger", FakeReply::ok({{"entries", Json::array()}}));
        shop.server.on("PUT", supplierPath, FakeReply::ok({{"id", "s1"}}));
        auto* screen = shop.push(new SupplierDetailScreen(shop.app(), "s1"));
        QTRY_VERIFY(screen->detail().has_value());
        // Replaces the good reply only after the first load, so the supplier is on view before the
        // change and the read that follows the write fails.
        shop.server.on("GET", supplierPath, FakeReply::error(500, "INTERNAL", "Read failed"));
        answerWith({{"supplier_name_field", "Erode Feeds"}}, "supplier_form_submit");
        QMetaObject::invokeMethod(screen->findChild<QWidget*>("edit_supplier_button"), "click");
        QTRY_COMPARE(shop.bar(), "Supplier updated");
        // The message about the write can show before the reload has failed, so the record's going
        // is waited for separately.
        QTRY_VERIFY(!screen->detail().has_value());
        QTRY_VERIFY(visibleIn(screen, "supplier_detail_error"));
    }

    // A product edit the server refused, left and opened again: the form holds what was typed.
    void productEditRefusedOpensAgainAsTyped()
    {
        Shop shop({"product.manage"});
        shop.server.on("GET", "/api/v1/categories", FakeReply::ok({{"categories", Json::array()}}));
        shop.server.on("GET", "/api/v1/brands", FakeReply::ok({{"brands", Json::array()}}));
        shop.server.on("GET", "/api/v1/uoms",
                       FakeReply::ok({{"uoms", Json::array({{{"id", "uom-bag"}, {"name", "Bag"}, {"code", "BAG"}}})}}));
        shop.server.on("GET", "/api/v1/tax-profiles", FakeReply::ok({{"tax_profiles", Json::array()}}));
        shop.server.on("PUT", productsPath + "/p-1", FakeReply::error(422, "VALIDATION_ERROR", "SKU already exists"));
        // The record as stored, named "Cattle Feed Premium". Both forms below are opened from this
        // same value.
        const ProductDetail stored = ProductDetail::fromJson(catalogueProductReply("p-1", "Cattle Feed Premium"));

        auto* form = shop.push(new ProductFormScreen(shop.app(), stored));
        // The form fetches its option lists first; typing and saving wait until they are in.
        QTRY_VERIFY(!form->isLoadingOptions());
        form->findChild<QLineEdit*>("product_form_name_field")->setText("Cattle Feed Gold");
        QMetaObject::invokeMethod(form->findChild<QPushButton*>("product_form_save_button"), "click");
        // Makes sure the edit was sent and refused by the server, not stopped by a check in the
        // form.
        QTRY_COMPARE(shop.server.countOf("PUT", productsPath + "/p-1"), 1);
        QTRY_VERIFY(form->findChild<QWidget*>("product_form_error")->isVisible());
        // Leaves the form without saving, so what was typed has to be kept outside the screen to
        // survive.
        shop.window.navigator().pop();

        auto* again = shop.push(new ProductFormScreen(shop.app(), stored));
        // The stored record still has the old name, so this text can only come from the kept
        // draft. It is read without waiting: the draft is in the field from the start.
        QCOMPARE(again->findChild<QLineEdit*>("product_form_name_field")->text(), "Cattle Feed Gold");
    }

    // "Enter a valid amount greater than zero" goes once the amount is mended.
    void aMendedAmountTakesItsMessageAway()
    {
        QWidget parent;
        auto* dialog = new CashMovementDialog(&parent, std::nullopt);
        dialog->show();
        // The amount is still empty, so the press is refused and the dialog stays open with its
        // message.
        dialog->submitButton()->click();
        QCOMPARE(dialog->errorText(), "Enter a valid amount greater than zero");
        QVERIFY(dialog->isVisible());
        dialog->findChild<QLineEdit*>("cash_movement_amount_field")->setText("250");
        // The message goes as the text changes, without a second press of the button.
        QCOMPARE(dialog->errorText(), QString());
        QVERIFY(dialog->isVisible());  // mended, not sent
        // After a refused press the amount is checked while typing, in both directions. Zero
        // brings the message back, as the amount must be greater than it.
        dialog->findChild<QLineEdit*>("cash_movement_amount_field")->setText("0");
        QCOMPARE(dialog->errorText(), "Enter a valid amount greater than zero");
        // Deleting the child first takes it off its parent's list, so the parent does not delete
        // it again.
        delete dialog;
    }

    // The chosen direction stays checked, by keyboard as by mouse.
    void cashInOutStaysMarked()
    {
        QWidget parent;
        auto* dialog = new CashMovementDialog(&parent, std::nullopt);
        dialog->show();
        auto* out = dialog->findChild<QPushButton*>("cash_movement_direction_out");
        auto* in = dialog->findChild<QPushButton*>("cash_movement_direction_in");
        // One direction, and only one, is chosen from the start; which one is left open.
        QVERIFY(out->isChecked() != in->isChecked());
        in->setFocus(Qt::TabFocusReason);
        // Space presses the focused button, so this is the keyboard path. Checking the answer as
        // well ties the marked button to the value handed back.
        QTest::keyClick(in, Qt::Key_Space);
        QVERIFY(in->isChecked() && !out->isChecked());
        QCOMPARE(dialog->answer().direction, "IN");
        out->setFocus(Qt::TabFocusReason);
        QTest::keyClick(out, Qt::Key_Space);
        QVERIFY(out->isChecked() && !in->isChecked());
        // Checked, the segment is painted in its own colour, not the plain one.
        QVERIFY(dialog->findChild<QWidget*>("cash_movement_direction_toggle")->styleSheet().contains(":checked"));
        delete dialog;
    }

    void csvExportSaysWhereItSaved()
    {
        // exportCsv() is given no window, so one has to be alive for its message to appear in.
        TestWindow window;
        RecordingShare share;
        share.closesAtOnce = true;
        share.savedTo = "/home/shop/Downloads/stock.csv";
        PlatformPlugins platform;
        platform.share = &share;
        runTask(exportCsv(platform, "stock.csv", {"SKU"}, {{"A"}}));
        QCOMPARE(window.messages().current()->text, "Saved to /home/shop/Downloads/stock.csv");

        // savedTo is still set from the first export, so this also shows that a failure wins over
        // an earlier path. The reason is kept in full after the fixed beginning.
        share.failWith = "Cannot save /x/stock.csv: Permission denied";
        runTask(exportCsv(platform, "stock.csv", {"SKU"}, {{"A"}}));
        QCOMPARE(window.messages().current()->text, "Could not export CSV: Cannot save /x/stock.csv: Permission denied");
    }

    void anOutboxRowShowsItsAmount()
    {
        QWidget parent;
        // A sale split over two tenders: 500.00 + 680.5 = 1180.50. The second amount has one
        // decimal on purpose, since the row must still show two.
        Json split = {{"lines", Json::array({{{"product_id", "p"}, {"quantity", "1"}}})},
                      {"tender_method", "CASH"},
                      {"tenders", Json::array({{{"method", "CASH"}, {"amount", "500.00"}},
                                               {{"method", "UPI"}, {"amount", "680.5"}}})}};
        // The payload is JSON text inside a JSON string, so it is serialised first and not nested
        // as an object.
        const Json paid{{"client_transaction_id", "t-1"}, {"status", "PENDING"},
                        {"created_at", "2025-03-05T15:07:00.000"}, {"payload_json", toStd(QString::fromUtf8(toJsonBytes(split)))}};
        QWidget* tile = outboxEntryTile(paid, &parent, [](QString) {});
        QCOMPARE(tile->findChild<QLabel*>("outbox_entry_amount")->text(), "₹1,180.50");

        // Names a tender method but has no tenders, so there is no amount to add up. The row says
        // so in words instead of showing a zero.
        Json offline = {{"lines", Json::array()}, {"tender_method", "CASH"}};
        const Json unpriced{{"client_transaction_id", "t-2"}, {"status", "PENDING"},
                            {"payload_json", toStd(QString::fromUtf8(toJsonBytes(offline)))}};
        QWidget* second = outboxEntryTile(unpriced, &parent, [](QString) {});
        QCOMPARE(second->findChild<QLabel*>("outbox_entry_amount")->text(), "Priced when synced");
    }

    void longNamesShowWholeOnHover()
    {
        TenantSummary tenant;
        tenant.id = "t-1";
        tenant.legalName = "Sri Murugan Feeds and Agencies Private Limited, Perundurai Road Branch";
        tenant.city = "Erode";
        tenant.status = "ACTIVE";
        tenant.planCode = "PRO";
        TenantCard card(tenant);
        // Far too narrow for the name above, so the card cannot show it whole and the tooltip has
        // to.
        card.resize(260, 80);
        QCOMPARE(card.toolTip(), tenant.legalName);
        // The accessible name is checked too, because a screen reader gets no help from a tooltip.
        QCOMPARE(QAccessible::queryAccessibleInterface(&card)->text(QAccessible::Name), tenant.legalName);

        ProductCard product;
        Product item;
        item.id = "p-1";
        item.sku = "CF-50";
        item.name = "Godrej Cattle Feed Premium Double Strength High Protein Mix 50 kg Bag";
        item.sellingPrice = Decimal(1580);
        product.showProduct(item, nullptr, std::nullopt);
        QCOMPARE(product.toolTip(), item.name);
        QCOMPARE(QAccessible::queryAccessibleInterface(&product)->text(QAccessible::Name), item.name);
        // No search, no match: no empty chip.
        QVERIFY(product.findChild<QWidget*>("product_card_match_type")->isHidden());
        item.matchType = "SKU_EXACT";
        product.showProduct(item, nullptr, std::nullopt);
        // Uses isHidden() because the card is never shown: isVisible() would be false with or
        // without a match. The same card is filled twice, so the chip has to follow the product it
        // is given.
        QVERIFY(!product.findChild<QWidget*>("product_card_match_type")->isHidden());
    }

    // A narrow cart: the estimate and the queue label whole, the button under the amount.
    void theTotalBarKeepsItsAmountWhole()
    {
        QWidget holder;
        auto* bar = new CartTotalBar(&holder);
        bar->showTotal(QStringLiteral("Estimated: ₹13,380.00"), QString());
        bar->showCheckout(QStringLiteral("Queue Sale (Offline)"), QColor("#B45309"), false, true);
        holder.resize(280, 200);
        // Qt gives -1 from heightForWidth() when a widget's height does not depend on its width;
        // the fixed 160 is used then.
        bar->setGeometry(0, 0, 280, bar->heightForWidth(280) > 0 ? bar->heightForWidth(280) : 160);
        holder.show();
        // Lets the layout settle before sizes and positions are read.
        QCoreApplication::processEvents();
        auto* total = bar->findChild<QLabel*>("cart_total");
        // The text's width in its own font must fit the label's inner width, or the amount would
        // be cut off.
        QVERIFY(total->fontMetrics().horizontalAdvance(total->text()) <= total->contentsRect().width());
        QVERIFY(bar->checkoutButton()->fontMetrics().horizontalAdvance(bar->checkoutButton()->text()) <
                bar->checkoutButton()->width());
        // Either arrangement passes: the amount ends above the button, or to the left of it. What
        // is ruled out is an overlap.
        QVERIFY(total->geometry().bottom() <= bar->checkoutButton()->geometry().top() ||
                total->geometry().right() <= bar->checkoutButton()->geometry().left());
    }

    // Enter presses the primary button, Escape cancels, and the first field has the focus.
    void dialogsAnswerEnterAndEscape()
    {
        TestWindow window;
        DialogAnswerer::answerNext([](QDialog& dialog) {
            auto* form = qobject_cast<FormDialog*>(&dialog);
            // Enter can only press the submit button if it is the dialog's default.
            QVERIFY(form->submitButton()->isDefault());
            QCOMPARE(dialog.focusWidget(), dialog.findChild<QWidget*>("customer_name_field"));
            // Goes to whatever has the focus, so the name arrives in the right field only because
            // the check before it held.
            QTest::keyClicks(dialog.focusWidget(), "Anbu Stores");
            // Simulated keys come as fast as a scanner's, and Enter is not taken right after such
            // a burst. Without the wait the key press below could be ignored and the dialog would
            // stay open.
            QTRY_VERIFY(AppDialog::takesEnterNow());  // a hand, not a scanner
            QTest::keyClick(dialog.focusWidget(), Qt::Key_Return);
        });
        const std::optional<CustomerFormResult> added = runTask(askCustomerForm(&window.window(), std::nullopt));
        QVERIFY(added);
        QCOMPARE(added->name, "Anbu Stores");

        DialogAnswerer::answerNext([](QDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
        // A cancelled form gives an empty optional, which is how callers tell it from a submitted
        // one.
        QVERIFY(!runTask(askCustomerForm(&window.window(), std::nullopt)));
    }

    void screensFocusTheFieldAskedForFirst()
    {
        Shop shop({"sales.return"});
        auto* login = shop.push(new LoginScreen(shop.app()));
        // Polled, as focus may settle only some time after the screen is pushed.
        QTRY_COMPARE(QApplication::focusWidget(), login->findChild<QWidget*>("username_field"));

        auto* filled = new LoginScreen(shop.app());
        // Filled in before the push, so the screen finds a user name when it is shown and moves on
        // to the password.
        filled->findChild<QLineEdit*>("username_field")->setText("cashier");
        shop.push(filled);
        QTRY_COMPARE(QApplication::focusWidget(), filled->findChild<QWidget*>("password_field"));

        auto* returns = shop.push(new ReturnScreen(shop.app()));
        QTRY_COMPARE(QApplication::focusWidget(), returns->findChild<QWidget*>("return_invoice_number_field"));
    }
};

QTEST_MAIN(ScreenTextsTest)
#include "test_screen_texts.moc"
