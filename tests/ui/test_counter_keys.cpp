// The counter worked by keyboard and by a barcode scanner against the demo server's shop: Enter in the
// search adds the one product whose SKU or barcode was typed, a scanner's burst never confirms a
// dialog, Tab walks the screen before the navigation, and a whole sale goes through by keys alone.
// The refusals and the offline cache are tried on a fake server.

#include "core/async/detach.h"
#include "core/session/auth_session.h"
#include "core/theme/app_theme.h"
#include "core/ui/app_dialog.h"
#include "core/ui/message_bar_host.h"
#include "core/ui/navigator.h"
#include "core/ui/routes.h"
#include "demo_server.h"
#include "fake_api_server.h"
#include "features/pos/cart_container.h"
#include "features/pos/cart_panel.h"
#include "features/pos/catalog_panel.h"
#include "features/pos/checkout_confirmation_sheet.h"
#include "features/pos/invoice_detail_screen.h"
#include "features/pos/product_search_screen.h"
#include "root/shell/app_shell.h"
#include "run_task.h"
#include "shared/catalogue/category_chips.h"
#include "shared/catalogue/product_card.h"
#include "shared/sales/cart_model.h"
#include "test_app.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

using namespace trovel;
using namespace trovel::test;

namespace {

// The demo shop's counter, signed in as its owner, on the shell's Counter tab.
struct DemoCounter {
    demo::DemoServer server;
    std::unique_ptr<TestServices> services;
    std::unique_ptr<TestWindow> window;
    AppShell* shell = nullptr;
    ProductSearchScreen* screen = nullptr;

    DemoCounter()
    {
        if (server.listen() == 0)
            qFatal("the demo server cannot listen on loopback");
        services = std::make_unique<TestServices>(server.baseUrl());
        window = std::make_unique<TestWindow>(QSize(1280, 800));
        if (!runTask(app().authSession().login(QStringLiteral("owner"), QStringLiteral("Owner@123"))))
            qFatal("the owner cannot sign in");
        shell = qobject_cast<AppShell*>(app().routes().shopShell());
        window->navigator().pushAndRemoveAll(shell);
        shell->onTabSelected(1);
        screen = qobject_cast<ProductSearchScreen*>(shell->shownScreen());
        if (!screen)
            qFatal("the Counter tab shows no counter");
        if (!QTest::qWaitFor([this] { return !catalog()->isLoading() && !catalog()->shownCards().empty(); }, 10000))
            qFatal("the catalogue did not load");
        if (!QTest::qWaitFor([this] { return !catalog()->isLoadingCategories(); }, 10000))
            qFatal("the categories did not load");
    }

    AppServices& app() { return **services; }
    CartModel& cart() { return app().cartModel(); }
    CatalogPanel* catalog() const { return screen->catalogPanel(); }
    CartPanel* panel() const { return screen->cartContainer()->findChild<CartPanel*>(); }
    QLineEdit* search() const { return catalog()->findChild<QLineEdit*>(QStringLiteral("search_field")); }

    // Types text into the search as a scanner does, and ends it with Enter.
    void scan(const QString& text)
    {
        QTest::keyClicks(search(), text);
        QTest::keyClick(search(), Qt::Key_Return);
    }

    QStringList cartIds() const
    {
        QStringList ids;
        for (const auto& line : const_cast<DemoCounter*>(this)->cart().lines())
            ids << line->product.id;
        return ids;
    }
};

QWidget* focused() { return QApplication::focusWidget(); }

QString focusName()
{
    QWidget* widget = focused();
    return widget ? widget->objectName() + QStringLiteral(" (") + QString::fromLatin1(widget->metaObject()->className()) +
                        u')'
                  : QStringLiteral("nothing");
}

// The confirmation sheet on view, or null.
CheckoutConfirmationSheet* openSheet()
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* sheet = qobject_cast<CheckoutConfirmationSheet*>(top); sheet && sheet->isVisible())
            return sheet;
    }
    return nullptr;
}

// Where the keys typed into a dialog land: the focus widget, when the dialog has it.
QWidget* keysIn(QWidget* dialog)
{
    QWidget* focus = QApplication::focusWidget();
    if (focus && dialog->isAncestorOf(focus))
        return focus;
    return dialog->focusWidget() ? dialog->focusWidget() : dialog;
}

// Presses Tab until the focus is on a widget that satisfies reached; false after limit presses.
template <class Reached>
bool tabUntil(Reached reached, int limit = 80)
{
    for (int i = 0; i < limit; ++i) {
        if (reached(focused()))
            return true;
        QTest::keyClick(focused() ? focused() : QApplication::activeWindow(), Qt::Key_Tab);
    }
    return reached(focused());
}

// A fake shop whose search finds what a test sets, with the stock of one product out.
struct FakeCounter {
    FakeApiServer server;
    std::unique_ptr<TestServices> services;
    TestWindow window{QSize(1300, 800)};
    CatalogPanel* panel = nullptr;
    bool reachable;

    explicit FakeCounter(bool reachable = true) : reachable(reachable)
    {
        server.listen();
        server.on("GET", "/api/v1/categories", FakeReply::ok({{"categories", Json::array()}}));
        server.on("GET", "/api/v1/reports/stock-summary",
                  FakeReply::ok({{"products", Json::array({{{"product_id", "p-out"}, {"sku", "OUT-1"}, {"name", "n"},
                                                            {"uom_code", "BAG"}, {"on_hand_qty", "0"},
                                                            {"reorder_level", nullptr}, {"status", "OUT_OF_STOCK"}}})},
                                 {"low_stock_count", 0},
                                 {"out_of_stock_count", 1}}));
        server.on("GET", "/api/v1/products/search", FakeReply::ok({{"results", Json::array()}}));
        services = std::make_unique<TestServices>(reachable ? server.baseUrl() : FakeApiServer::refusingBaseUrl());
        services->holdSession(QStringLiteral("shop-access"));
    }

    static Json hit(const char* id, const char* sku, const char* name, const char* matchType)
    {
        return {{"product",
                 {{"id", id}, {"sku", sku}, {"name", name}, {"selling_price", "100.00"}, {"active", true}}},
                {"match_type", matchType}};
    }

    CatalogPanel* open()
    {
        panel = new CatalogPanel(**services);
        window.navigator().pushAndRemoveAll(panel);
        if (!QTest::qWaitFor([this] { return !panel->isLoading(); }, 5000))
            qFatal("the first search did not end");
        if (reachable && !QTest::qWaitFor([this] { return !panel->stockByProduct().isEmpty(); }, 5000))
            qFatal("the stock did not load");
        return panel;
    }
    QLineEdit* search() const { return panel->findChild<QLineEdit*>(QStringLiteral("search_field")); }
    QString message() const
    {
        const MessageBar* bar = MessageBarHost::root() ? MessageBarHost::root()->current() : nullptr;
        return bar ? bar->text : QString();
    }
};

}  // namespace

class CounterKeysTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppTheme::lightTheme().apply(*qApp); }

    void enterAddsTheOneProductWithThatSku()
    {
        DemoCounter counter;
        QTRY_COMPARE(focused(), counter.search());
        counter.scan(QStringLiteral("cf-50"));
        QTRY_COMPARE(counter.cartIds(), QStringList{"prod-cattle-50"});
        // Cleared for the next code, the focus where it was.
        QCOMPARE(counter.search()->text(), QString());
        QCOMPARE(focused(), counter.search());
    }

    void aScannedBarcodeAddsItsProduct()
    {
        DemoCounter counter;
        counter.scan(QStringLiteral("8901234500017"));
        QTRY_COMPARE(counter.cartIds(), QStringList{"prod-cattle-50"});
        QCOMPARE(counter.search()->text(), QString());
        // A second scan of the same code adds one more.
        counter.scan(QStringLiteral("8901234500017"));
        QTRY_VERIFY(!counter.cart().lines().empty() && counter.cart().lines().front()->quantity == Decimal(2));
    }

    void aCodeThatMatchesNothingSaysSo()
    {
        DemoCounter counter;
        counter.scan(QStringLiteral("ZZ-404"));
        QTRY_VERIFY(counter.catalog()->shownCards().empty() && !counter.catalog()->isLoading());
        QVERIFY(counter.cart().isEmpty());
        // The text stays for correction, and the list says what was not found.
        QCOMPARE(counter.search()->text(), QStringLiteral("ZZ-404"));
        bool said = false;
        for (QLabel* label : counter.catalog()->findChildren<QLabel*>()) {
            if (label->isVisible() && label->text() == QStringLiteral("No product with code ZZ-404"))
                said = true;
        }
        QVERIFY(said);
        // Mending the text takes the words away.
        QTest::keyClick(counter.search(), Qt::Key_Backspace);
        for (QLabel* label : counter.catalog()->findChildren<QLabel*>())
            QVERIFY(label->text() != QStringLiteral("No product with code ZZ-404"));
    }

    void severalHitsAddNothingAndShowThem()
    {
        DemoCounter counter;
        counter.scan(QStringLiteral("feed"));
        QTRY_VERIFY(!counter.catalog()->isLoading() && counter.catalog()->shownCards().size() > 1);
        // The code's outcome is decided as its search settles.
        QVERIFY(counter.cart().isEmpty());
        QCOMPARE(counter.search()->text(), QStringLiteral("feed"));
    }

    void enterSearchesAtOnce()
    {
        DemoCounter counter;
        QTest::keyClicks(counter.search(), QStringLiteral("cf-50"));
        // Typed only: the search waits for the typing delay.
        QVERIFY(!counter.catalog()->isLoading());
        QTest::keyClick(counter.search(), Qt::Key_Return);
        // Enter: under way at once.
        QVERIFY(counter.catalog()->isLoading());
        QTRY_VERIFY(!counter.cart().isEmpty());
    }

    void aProductThatCannotBeAddedIsRefusedVisibly()
    {
        FakeCounter counter;
        counter.server.on("GET", "/api/v1/products/search",
                          FakeReply::ok({{"results", Json::array({FakeCounter::hit("p-out", "OUT-1", "Spent Grain",
                                                                                   "SKU_EXACT")})}}));
        CatalogPanel* panel = counter.open();
        QTest::keyClicks(counter.search(), "OUT-1");
        QTest::keyClick(counter.search(), Qt::Key_Return);
        QTRY_COMPARE(counter.message(), QStringLiteral("Spent Grain is out of stock — cannot add to cart"));
        QVERIFY((*counter.services)->cartModel().isEmpty());
        QCOMPARE(counter.search()->text(), QStringLiteral("OUT-1"));
        Q_UNUSED(panel);
    }

    void offlineAnSkuTypedExactlyStillAdds()
    {
        FakeCounter counter(/*reachable=*/false);
        const auto row = [](const char* id, const char* sku, const char* name) {
            return Json{{"id", id},           {"sku", sku},         {"name", name},
                        {"local_name_ta", nullptr}, {"mrp", nullptr}, {"selling_price", "45"},
                        {"batch_required", 0}, {"loose_sale_allowed", 0}, {"active", 1}};
        };
        runTask(counter.services->localDatabase.upsertProducts(
            {row("p-c", "OC-1", "Oil Cake"), row("p-d", "OC-10", "Oil Cake Double")}));
        CatalogPanel* panel = counter.open();
        QVERIFY(panel->fromCache());
        QTest::keyClicks(counter.search(), "oc-1");
        QTest::keyClick(counter.search(), Qt::Key_Return);
        QTRY_COMPARE((*counter.services)->cartModel().lines().size(), std::size_t(1));
        QCOMPARE((*counter.services)->cartModel().lines().front()->product.id, QStringLiteral("p-c"));
        QCOMPARE(counter.search()->text(), QString());
    }

    void aScannersBurstNeverConfirmsADialog()
    {
        DemoCounter counter;
        counter.scan(QStringLiteral("cf-50"));
        QTRY_VERIFY(!counter.cart().isEmpty());
        QTRY_VERIFY(counter.panel()->quotePricesCart() && !counter.panel()->quoting());
        auto* locations = counter.panel()->findChild<QComboBox*>(QStringLiteral("fulfillment_location_dropdown"));
        if (locations && !counter.panel()->selectedLocation())
            QTest::keyClick(locations, Qt::Key_Down);  // chosen as a person chooses it
        auto* charge = counter.panel()->findChild<QPushButton*>(QStringLiteral("checkout_button"));
        QTRY_VERIFY(charge->isEnabled());
        charge->click();
        QTRY_VERIFY2(openSheet(), qPrintable(counter.panel()->errorText().value_or(QString())));
        CheckoutConfirmationSheet* sheet = openSheet();

        // A code scanned while the sheet is up: its Enter comes a few milliseconds after its last key.
        QTest::keyClicks(keysIn(sheet), QStringLiteral("8901234500017"));
        QTest::keyClick(keysIn(sheet), Qt::Key_Return);
        QVERIFY(sheet->isVisible());

        // A held Enter repeats: never a confirmation either.
        QTRY_VERIFY(AppDialog::takesEnterNow());
        QKeyEvent repeated(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), /*autorep=*/true);
        QApplication::sendEvent(keysIn(sheet), &repeated);
        QVERIFY(sheet->isVisible());

        // Escape cancels the sheet; the cart stays as it was.
        QTest::keyClick(keysIn(sheet), Qt::Key_Escape);
        QTRY_VERIFY(!openSheet());
        QCOMPARE(counter.cartIds(), QStringList{"prod-cattle-50"});
    }

    void tabWalksTheSearchTheChipsThenTheCards()
    {
        DemoCounter counter;
        QTRY_COMPARE(focused(), counter.search());
        // A product in the cart, so that its Charge button takes the focus too.
        counter.scan(QStringLiteral("cf-50"));
        QTRY_VERIFY(!counter.cart().isEmpty());
        QTRY_VERIFY(counter.panel()->quotePricesCart() && !counter.panel()->quoting());
        QTRY_VERIFY(counter.catalog()->shownCards().size() > 1);
        auto* chips = counter.catalog()->findChild<CategoryChips*>();
        QVERIFY(chips);
        const std::vector<QPushButton*> buttons = chips->buttons();
        QVERIFY(buttons.size() > 1);
        QTRY_VERIFY(chips->isVisible());  // placed under the search once the categories came
        for (QPushButton* chip : buttons) {
            QTest::keyClick(focused(), Qt::Key_Tab);
            QVERIFY2(focused() == chip, qPrintable(QStringLiteral("on ") + focusName()));
        }
        QTest::keyClick(focused(), Qt::Key_Tab);
        QCOMPARE(focused(), static_cast<QWidget*>(counter.catalog()->shownCards().front()));
        // The navigation comes after every control of the counter, the cart's included.
        bool sawCharge = false;
        QVERIFY(tabUntil([&](QWidget* widget) {
            if (widget && widget->objectName() == QStringLiteral("checkout_button"))
                sawCharge = true;
            return widget && counter.shell->isAncestorOf(widget) && !counter.screen->isAncestorOf(widget);
        }, 200));
        QVERIFY2(sawCharge, "the sidebar came before the Charge button");
    }

    void aWholeSaleByKeysAlone()
    {
        DemoCounter counter;
        QTRY_COMPARE(focused(), counter.search());
        // Scan: the code, then Enter.
        counter.scan(QStringLiteral("8901234500017"));
        QTRY_COMPARE(counter.cartIds(), QStringList{"prod-cattle-50"});
        QTRY_VERIFY(counter.panel()->quotePricesCart() && !counter.panel()->quoting());

        // Tab to the cart's Charge button; a location still unchosen is chosen on the way.
        QVERIFY2(tabUntil([&](QWidget* widget) {
            auto* locations = qobject_cast<QComboBox*>(widget);
            if (locations && locations->objectName() == QStringLiteral("fulfillment_location_dropdown") &&
                locations->currentIndex() < 0)
                QTest::keyClick(locations, Qt::Key_Down);
            return widget && widget->objectName() == QStringLiteral("checkout_button");
        }), qPrintable(QStringLiteral("on ") + focusName()));
        QVERIFY(focused()->property("keyFocus").toBool());  // the ring shows where the keys are
        QTest::keyClick(focused(), Qt::Key_Return);

        // Enter confirms: the sheet's primary action is its default button.
        QTRY_VERIFY(openSheet());
        CheckoutConfirmationSheet* sheet = openSheet();
        auto* submit = sheet->findChild<QPushButton*>(QStringLiteral("checkout_confirm_submit"));
        QVERIFY(submit && submit->isDefault());
        QTRY_VERIFY(AppDialog::takesEnterNow());
        QTest::keyClick(keysIn(sheet), Qt::Key_Return);

        // The sale is booked: its invoice opens; Escape closes it.
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<InvoiceDetailScreen*>(counter.window->current()), 10000);
        QTRY_VERIFY(counter.cart().isEmpty());
        // The window is the active one again once the sheet has gone, as on a desktop.
        counter.window->window().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&counter.window->window()));
        QTest::keyClick(focused() ? focused() : counter.window->current(), Qt::Key_Escape);
        QTRY_COMPARE(counter.window->current(), static_cast<QWidget*>(counter.shell));

        // The next scan goes to the search, cleared and focused.
        QTRY_COMPARE(focused(), counter.search());
        QCOMPARE(counter.search()->text(), QString());
        counter.scan(QStringLiteral("cf-50"));
        QTRY_COMPARE(counter.cartIds(), QStringList{"prod-cattle-50"});
    }
};

QTEST_MAIN(CounterKeysTest)
#include "test_counter_keys.moc"
