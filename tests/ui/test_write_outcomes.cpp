// What a person sees after each write the server took but answered with a body that cannot be
// read, and what becomes of the draft a dialog holds.
#include "core/async/detach.h"
#include "core/session/auth_session.h"
#include "core/theme/app_theme.h"
#include "core/ui/dialog_answerer.h"
#include "core/ui/form_dialog.h"
#include "core/ui/message_bar_host.h"
#include "core/ui/navigator.h"
#include "core/widgets/refilled_field.h"
#include "fake_api_server.h"
#include "features/customers/customer_ledger_screen.h"
#include "features/customers/customer_list_screen.h"
#include "features/eod/eod_screen.h"
#include "features/platform/platform_api_client.h"
#include "features/platform/subscription_plans_screen.h"
#include "features/platform/tenant_billing_tab.h"
#include "features/platform/tenant_users_tab.h"
#include "features/products/location_screen.h"
#include "features/products/master_data_screen.h"
#include "features/products/product_form_screen.h"
#include "features/products/product_list_screen.h"
#include "features/products/tax_profile_screen.h"
#include "features/staff/staff_detail_screen.h"
#include "features/staff/staff_list_screen.h"
#include "features/supplier/supplier_detail_screen.h"
#include "features/supplier/supplier_list_screen.h"
#include "run_task.h"
#include "test_app.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

using namespace trovel;
using namespace trovel::test;

namespace {

// These paths are shared by the fake replies, the write cases and the tests. usersPath is built
// from tenantPath, so tenantPath has to stay defined above it: globals in one source file are
// initialised in the order they are written.
const QString tenantPath = QStringLiteral("/api/v1/platform/tenants/t-1");
const QString usersPath = tenantPath + QStringLiteral("/users");
const QString staffPath = QStringLiteral("/api/v1/users/u-1");

// Both sides signed in over one fake server, with a first route under the screens.
struct Shop {
    // Members are destroyed in reverse order, so the window with its screens goes first, then the
    // services those screens refer to, then the server the services talk to. Reordering these
    // three would leave screens holding references to destroyed services.
    FakeApiServer server;
    // Optional because the services need the server's base URL, which is asked for only after
    // listen() has run in the constructor body.
    std::optional<TestServices> services;
    TestWindow window;

    // The order matters: listen first, register the login and branding replies, build the services
    // on the base URL, then log in to the shop and to the platform. A failed shop login ends the
    // whole run through qFatal, since no screen test could mean anything after it.
    Shop()
    {
        server.listen();
        server.on("POST", "/api/v1/auth/login",
                  FakeReply::ok({{"tenant_id", "t-1"}, {"access_token", "acc"}, {"refresh_token", "ref"},
                                 {"display_name", "Meena"},
                                 {"permissions", {"supplier.manage", "credit.configure", "product.manage"}}}));
        server.on("GET", "/api/v1/branding", FakeReply::ok(Json::object()));
        server.on("POST", "/api/v1/platform/auth/login",
                  FakeReply::ok({{"access_token", "pa"}, {"refresh_token", "pr"}, {"display_name", "Anitha"}}));
        services.emplace(server.baseUrl());
        if (!runTask((*services)->authSession().login("meena", "secret")))
            qFatal("the shop login failed");
        runTask((*services)->platformApiClient().login("superadmin", "secret"));
        // The requests made by the two logins are forgotten here, so countOf and requestsTo in a
        // test start from zero and see only what the screens send.
        server.clearRequests();
        window.navigator().push(new QWidget);
    }

    // Builds the screen with the services as its first argument and the caller's arguments after
    // it, then puts it on the navigator. Of the two stars in **services, the first opens the
    // optional and the second reaches through TestServices. Callers get a plain QWidget and never
    // delete it; one that needs the real type casts it back.
    template <class Screen, class... Args>
    QWidget* push(Args&&... args)
    {
        auto* screen = new Screen(**services, std::forward<Args>(args)...);
        (void)window.navigator().push(screen);
        return screen;
    }

    // With no message showing this gives a null QString, which Qt treats as equal to an empty one,
    // so a test can check for silence by comparing with QString().
    QString bar()
    {
        const MessageBar* shown = window.messages().current();
        return shown ? shown->text : QString();
    }
};

// setText swaps the whole content at once and sends no key events, so textEdited is not emitted.
// Tests about what a keystroke does to a field use QTest::keyClicks instead. The named field must
// already exist under root, as the lookup result is used directly.
void type(QWidget* root, const char* key, const QString& text)
{
    root->findChild<QLineEdit*>(QString::fromLatin1(key))->setText(text);
}

// Sends a real mouse press and release to the middle of the button, so a disabled button does not
// react. The button must exist under root by the time this runs.
void clickIn(QWidget* root, const char* key)
{
    QTest::mouseClick(root->findChild<QPushButton*>(QString::fromLatin1(key)), Qt::LeftButton);
}

// Answers the next dialog: notes what probe holds as it opens, fills it and clicks submit.
void answerNext(const char* probe, QString* held, std::function<void(QDialog&)> fill, const char* submit)
{
    // The lambda runs when a dialog opens, long after this function has returned, so everything is
    // captured by value. Only held is a pointer, and the string it points to must live until the
    // dialog has been answered.
    DialogAnswerer::answerNext([probe, held, fill, submit](QDialog& dialog) {
        *held = dialog.findChild<QLineEdit*>(QString::fromLatin1(probe))->text();
        // Filling comes after the probe was read, because fill usually writes to that same field:
        // for the supplier payment, reading afterwards would always give 1500.50 and hide a
        // leftover draft.
        fill(dialog);
        clickIn(&dialog, submit);
    });
}

// Console lines printed while it lives.
class PrintedLines {
public:
    // Lines kept from an earlier test are dropped before the handler goes in, so contains() cannot
    // match old output. Only one instance may live at a time: a second would store keep as its own
    // previous handler, and keep would then call itself without end.
    PrintedLines() { s_lines.clear(), s_previous = qInstallMessageHandler(&PrintedLines::keep); }
    // Puts the earlier handler back even when a failed QVERIFY returns from the test early, since
    // the destructor runs on that way out too.
    ~PrintedLines() { qInstallMessageHandler(s_previous); }
    bool contains(const QString& text) const
    {
        // Matches any part of a line, so a caller can look for a fixed beginning and leave out the
        // error detail that follows it.
        return std::any_of(s_lines.begin(), s_lines.end(), [&text](const QString& line) { return line.contains(text); });
    }

private:
    // Qt takes a plain function pointer as message handler, so this has to be static, and so does
    // the state it uses.
    static void keep(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        s_lines << message;
        // The line is passed on after it is stored, so the test log still shows it and the handler
        // that was there before keeps its say.
        s_previous(type, context, message);
    }
    static inline QStringList s_lines;
    static inline QtMessageHandler s_previous = nullptr;
};

// The idempotency key travels in one of two places. The three payment and receipt rows carry it in
// the JSON body; the other rows that keep a draft send it as a header. Each row names the reader
// that fits its request.
QByteArray headerKey(const RecordedRequest& request) { return request.header("Idempotency-Key"); }
QByteArray bodyKey(const RecordedRequest& request)
{
    // at() throws when the body has no such field, so a request without the key fails loudly
    // instead of giving an empty key.
    return QByteArray::fromStdString(request.json().at("idempotency_key").get<std::string>());
}

// One write of a screen, tab or dialog whose reply is read.
struct WriteCase {
    // Also used as the name of the QtTest row, so it must differ from the other names for a
    // failure to point at one case.
    const char* name;
    QString method;
    // May equal reloadPath, as for staff create, where both are /api/v1/users. Requests are told
    // apart by method as well as path.
    QString path;
    std::function<void(Shop&)> serve;                       // what the screen reads
    std::function<QWidget*(Shop&)> open;                    // the screen, loaded
    // Runs twice in rows that have a key, on the same screen and with the same input, so it must
    // leave nothing behind that would stop a second run.
    std::function<void(Shop&, QWidget*, QString*)> write;   // asks for the draft and sends it; notes the refill
    QString report;                                         // the write's own report; none: its form closes
    QString site;                                           // the screen and method the console names
    QString reloadPath;                                     // read again once the write was taken
    // An empty function also tells the test to stop after the first write, because there is then
    // no draft to look for and no key to compare.
    std::function<QByteArray(const RecordedRequest&)> key;  // none: the write keeps no draft
};

// Whether the server was asked for readPath after the first request to method and path: the
// screen read its data again once the write was sent.
bool readAfterTheWrite(const FakeApiServer& server, const QString& method, const QString& path,
                       const QString& readPath)
{
    // Walks the requests in the order they arrived. With GET, POST, GET the flag turns true at the
    // POST and the last GET returns true; with GET, GET, POST the result is false. A rising read
    // count alone could not tell these two apart.
    bool written = false;
    for (const RecordedRequest& request : server.requests()) {
        if (written && request.method == QLatin1String("GET") && request.path == readPath)
            return true;
        written = written || (request.method == method && request.path == path);
    }
    return false;
}

// Waits for what a screen asks first; a wait that runs out fails the row.
void awaitFirst(const std::function<bool()>& arrived)
{
    // qFail records the failure but does not leave the caller, so the row still runs on. The wait
    // sits in its own function because QTRY_VERIFY expands to a bare return, which would not
    // compile in the open lambdas that return a QWidget*.
    if (!QTest::qWaitFor(arrived))
        QTest::qFail("the screen's first request never came", __FILE__, __LINE__);
}

// Makes an open step for screens that can say when they have loaded. Screen must be named by the
// caller, since it cannot be deduced from a lambda. The extra arguments are captured as char
// pointers and read later, so they should be string literals; with none, the screen is built from
// the services alone.
template <class Screen>
std::function<QWidget*(Shop&)> opened(std::function<void(Screen*)> loaded, auto... args)
{
    return [loaded, args...](Shop& shop) -> QWidget* {
        // push hands back a QWidget*, but it has just built a Screen, so the static_cast only
        // restores the known type for the loaded check.
        auto* screen = static_cast<Screen*>(shop.push<Screen>(QString::fromLatin1(args)...));
        loaded(screen);
        return screen;
    };
}

// The table is built on first use and lives until the program ends, so the reference a test takes
// to one row stays valid. Data rows refer to cases by index, which is why both test functions go
// through this one list.
const std::vector<WriteCase>& writeCases()
{
    static const std::vector<WriteCase> cases{
        {"supplier payment", "POST", "/api/v1/payments/supplier-payments",
         [](Shop& shop) {
             // Both replies are in place before the screen is pushed, because loading starts
             // without further prompting and the open step waits for it to finish.
             shop.server.on("GET", "/api/v1/suppliers/s1",
                            FakeReply::ok({{"id", "s1"}, {"supplier_code", "SUP-1"}, {"name", "Erode Feed Mills"},
                                           {"payment_terms_days", 15}, {"outstanding_payable", "7750.00"},
                                           {"status", "ACTIVE"}}));
             shop.server.on("GET", "/api/v1/suppliers/s1/ledger", FakeReply::ok({{"entries", Json::array()}}));
         },
         opened<SupplierDetailScreen>([](SupplierDetailScreen* s) { QTRY_VERIFY(!s->isLoading()); }, "s1"),
         [](Shop&, QWidget* screen, QString* held) {
             // The answer is armed before the button is pressed, as the dialog opened by the press
             // needs someone waiting for it. The typed 1500.50 comes back in the report with a
             // currency sign and grouping, as ₹1,500.50.
             answerNext("payment_amount_field", held,
                        [](QDialog& d) { type(&d, "payment_amount_field", "1500.50"); }, "payment_submit_button");
             screen->findChild<QPushButton*>("record_payment_fab")->click();
         },
         "Payment of ₹1,500.50 recorded", "SupplierDetailScreen::recordPayment", "/api/v1/suppliers/s1", bodyKey},
        {"customer receipt", "POST", "/api/v1/payments/receipts",
         [](Shop& shop) {
             shop.server.on("GET", "/api/v1/customers/c1",
                            FakeReply::ok({{"id", "c1"}, {"customer_code", "CUST-1"}, {"name", "Murugesan Dairy"},
                                           {"customer_type", "FARMER"}, {"status", "ACTIVE"},
                                           {"credit_limit", "10000.00"}, {"outstanding_balance", "700.00"},
                                           {"available_credit", "9300.00"}, {"risk_status", "LOW"}}));
             shop.server.on("GET", "/api/v1/customers/c1/ledger", FakeReply::ok({{"entries", Json::array()}}));
         },
         opened<CustomerLedgerScreen>([](CustomerLedgerScreen* s) { QTRY_VERIFY(!s->isLoading()); }, "c1"),
         [](Shop&, QWidget* screen, QString* held) {
             answerNext("receipt_amount_field", held, [](QDialog& d) { type(&d, "receipt_amount_field", "750.25"); },
                        "receipt_submit_button");
             // click() on the button object goes straight to its handlers, without needing the
             // button to be visible or at a particular place.
             screen->findChild<QPushButton*>("record_receipt_fab")->click();
         },
         "Receipt of ₹750.25 recorded", "CustomerLedgerScreen::recordReceipt", "/api/v1/customers/c1", bodyKey},
        {"product create", "POST", "/api/v1/products",
         [](Shop& shop) {
             shop.server.on("GET", "/api/v1/products", FakeReply::ok({{"products", Json::array()}, {"total", 0}}));
             shop.server.on("GET", "/api/v1/reports/stock-summary", FakeReply::ok({{"lines", Json::array()}}));
             shop.server.on("GET", "/api/v1/categories", FakeReply::ok({{"categories", Json::array()}}));
             shop.server.on("GET", "/api/v1/brands", FakeReply::ok({{"brands", Json::array()}}));
             shop.server.on("GET", "/api/v1/uoms",
                            FakeReply::ok({{"uoms", {{{"id", "uom-bag"}, {"name", "Bag"}, {"code", "BAG"}}}}}));
             shop.server.on("GET", "/api/v1/tax-profiles", FakeReply::ok({{"tax_profiles", Json::array()}}));
         },
         [](Shop& shop) -> QWidget* {
             QWidget* list = shop.push<ProductListScreen>();
             awaitFirst([&shop] { return shop.server.countOf("GET", "/api/v1/products") > 0; });
             return list;
         },
         [](Shop& shop, QWidget* list, QString* held) {
             // The product form is a route of its own and not a dialog, so DialogAnswerer has no
             // part here. This step waits for the form, notes the old text and fills it in by
             // hand.
             list->findChild<QPushButton*>("product_add_fab")->click();
             ProductFormScreen* form = nullptr;
             // The assignment sits inside the condition so it is repeated at each poll: the cast
             // gives null while the list is still the current route and the form once it has been
             // pushed.
             QTRY_VERIFY((form = qobject_cast<ProductFormScreen*>(shop.window.current())) != nullptr);
             // The unit boxes get their entries from the served options, so choosing one before
             // loading ends would select nothing.
             QTRY_VERIFY(!form->isLoadingOptions());
             *held = form->findChild<QLineEdit*>("product_form_sku_field")->text();
             type(form, "product_form_sku_field", "N-1");
             type(form, "product_form_name_field", "New Feed");
             for (const char* unit : {"product_form_sale_uom_dropdown", "product_form_purchase_uom_dropdown",
                                      "product_form_base_uom_dropdown"}) {
                 auto* box = form->findChild<QComboBox*>(QString::fromLatin1(unit));
                 box->setCurrentIndex(0);
                 // Qt emits activated only for a choice made by the user, not for setCurrentIndex.
                 // It is emitted by hand so that code listening for a user's choice runs too, even
                 // if index 0 was already current.
                 Q_EMIT box->activated(0);
             }
             clickIn(form, "product_form_save_button");
         },
         {}, "ProductFormScreen::save", "/api/v1/products", headerKey},
        {"location create", "POST", "/api/v1/locations",
         [](Shop& shop) { shop.server.on("GET", "/api/v1/locations/all", FakeReply::ok({{"locations", Json::array()}})); },
         [](Shop& shop) -> QWidget* {
             QWidget* screen = shop.push<LocationScreen>();
             // Waits only until the request has reached the server; the reply may still be on its
             // way. That is enough here, since the add button does not depend on a listed
             // location.
             awaitFirst([&shop] { return shop.server.countOf("GET", "/api/v1/locations/all") > 0; });
             return screen;
         },
         [](Shop&, QWidget* screen, QString* held) {
             answerNext("location_code_field", held,
                        [](QDialog& d) {
                            type(&d, "location_code_field", "MAIN");
                            type(&d, "location_name_field", "Main Shop");
                        },
                        "location_save_button");
             screen->findChild<QPushButton*>("location_add_fab")->click();
         },
         {}, "LocationForm::save", "/api/v1/locations/all", headerKey},
        {"tax profile create", "POST", "/api/v1/tax-profiles",
         [](Shop& shop) {
             // The list is read from a path ending in /all while the write goes to the path
             // without it, so here the reload differs from the write in path as well as in method.
             shop.server.on("GET", "/api/v1/tax-profiles/all", FakeReply::ok({{"tax_profiles", Json::array()}}));
         },
         [](Shop& shop) -> QWidget* {
             QWidget* screen = shop.push<TaxProfileScreen>();
             awaitFirst([&shop] { return shop.server.countOf("GET", "/api/v1/tax-profiles/all") > 0; });
             return screen;
         },
         [](Shop&, QWidget* screen, QString* held) {
             answerNext("tax_profile_code_field", held,
                        [](QDialog& d) {
                            type(&d, "tax_profile_code_field", "GST3");
                            type(&d, "tax_profile_description_field", "3% slab");
                        },
                        "tax_profile_save_button");
             screen->findChild<QPushButton*>("tax_profile_add_fab")->click();
         },
         {}, "TaxProfileForm::save", "/api/v1/tax-profiles/all", headerKey},
        {"tenant user password reset", "POST", usersPath + "/u-1/reset-password",
         [](Shop& shop) {
             // One user has to be listed, because the reset is started from the menu on that
             // user's row.
             shop.server.on("GET", usersPath,
                            FakeReply::ok({{"users", {{{"id", "u-1"}, {"username", "asha"}, {"display_name", "Asha"},
                                                       {"status", "ACTIVE"}}}},
                                           {"total", 1}}));
         },
         [](Shop& shop) -> QWidget* {
             QWidget* tab = shop.push<TenantUsersTab>(QStringLiteral("t-1"));
             // Waiting for the request would be too early: the menu button used by the write step
             // belongs to a row that exists only after the reply has been shown.
             awaitFirst([tab] { return tab->findChild<QWidget*>("platform_user_item_u-1") != nullptr; });
             return tab;
         },
         [](Shop&, QWidget* tab, QString*) {
             DialogAnswerer::clickNext(QStringLiteral("Reset Password"));
             // Triggers the third menu entry directly, without opening the menu. The index depends
             // on the order of the entries, so adding one above it would make this step start
             // another action.
             tab->findChild<QToolButton*>("platform_user_menu_u-1")->menu()->actions().at(2)->trigger();
         },
         "Password reset, but the new password could not be read. Reset it again to get one.",
         "TenantUsersTab::resetPassword", usersPath, {}},
        {"subscription plan create", "POST", "/api/v1/platform/plans",
         [](Shop& shop) { shop.server.on("GET", "/api/v1/platform/plans", FakeReply::ok({{"plans", Json::array()}})); },
         opened<SubscriptionPlansScreen>([](SubscriptionPlansScreen* s) { QTRY_VERIFY(!s->isLoading()); }),
         [](Shop&, QWidget* screen, QString* held) {
             // The report for this row is built from the plan's name, Gold, and not from its code,
             // GOLD; the two are spelled differently so a mix-up would show.
             answerNext("plan_form_code_field", held,
                        [](QDialog& d) {
                            type(&d, "plan_form_code_field", "GOLD");
                            type(&d, "plan_form_name_field", "Gold");
                            type(&d, "plan_form_price_field", "1500");
                            type(&d, "plan_form_grace_period_field", "5");
                        },
                        "plan_form_submit");
             screen->findChild<QPushButton*>("subscription_plans_add_fab")->click();
         },
         "Gold added", "SubscriptionPlansScreen::addPlan", "/api/v1/platform/plans", headerKey},
        {"customer create", "POST", "/api/v1/customers",
         [](Shop& shop) { shop.server.on("GET", "/api/v1/customers", FakeReply::ok({{"customers", Json::array()}})); },
         [](Shop& shop) -> QWidget* {
             QWidget* screen = shop.push<CustomerListScreen>();
             awaitFirst([&shop] { return shop.server.countOf("GET", "/api/v1/customers") > 0; });
             return screen;
         },
         [](Shop&, QWidget* screen, QString* held) {
             answerNext("customer_name_field", held,
                        [](QDialog& d) { type(&d, "customer_name_field", "Arun Goat Farm"); }, "customer_form_submit");
             screen->findChild<QPushButton*>("add_customer_fab")->click();
         },
         "Arun Goat Farm added to customer directory", "CustomerListScreen::addCustomer", "/api/v1/customers",
         headerKey},
        {"supplier create", "POST", "/api/v1/suppliers",
         [](Shop& shop) { shop.server.on("GET", "/api/v1/suppliers", FakeReply::ok({{"suppliers", Json::array()}})); },
         [](Shop& shop) -> QWidget* {
             QWidget* screen = shop.push<SupplierListScreen>();
             awaitFirst([&shop] { return shop.server.countOf("GET", "/api/v1/suppliers") > 0; });
             return screen;
         },
         [](Shop&, QWidget* screen, QString* held) {
             answerNext("supplier_name_field", held, [](QDialog& d) { type(&d, "supplier_name_field", "Kongu Agro"); },
                        "supplier_form_submit");
             screen->findChild<QPushButton*>("add_supplier_fab")->click();
         },
         "Kongu Agro added to supplier directory", "SupplierListScreen::addSupplier", "/api/v1/suppliers", headerKey},
        {"category create", "POST", "/api/v1/categories",
         [](Shop& shop) {
             shop.server.on("GET", "/api/v1/categories/all", FakeReply::ok({{"categories", Json::array()}}));
             shop.server.on("GET", "/api/v1/brands/all", FakeReply::ok({{"brands", Json::array()}}));
         },
         [](Shop& shop) -> QWidget* {
             QWidget* screen = shop.push<MasterDataScreen>();
             // Waits for the brands, while the test itself goes on to wait for the categories
             // through reloadPath. Both lists have therefore been asked for before the reads are
             // counted.
             awaitFirst([&shop] { return shop.server.countOf("GET", "/api/v1/brands/all") > 0; });
             return screen;
         },
         [](Shop&, QWidget* screen, QString* held) {
             answerNext("category_name_field", held, [](QDialog& d) { type(&d, "category_name_field", "Cattle Feed"); },
                        "category_name_field_submit");
             screen->findChild<QPushButton*>("master_data_add_fab")->click();
         },
         {}, "MasterDataScreen::add", "/api/v1/categories/all", headerKey},
        {"day opening", "POST", "/api/v1/eod/open",
         [](Shop& shop) { shop.server.on("GET", "/api/v1/eod", FakeReply::error(404, "NOT_FOUND", "None today")); },
         [](Shop& shop) -> QWidget* {
             QWidget* screen = shop.push<EodScreen>();
             // The 404 stands for a day not yet opened and stays in place after the write. The row
             // needs only the second request for the day, not a changed answer.
             awaitFirst([&shop] { return shop.server.countOf("GET", "/api/v1/eod") > 0; });
             return screen;
         },
         [](Shop&, QWidget* screen, QString* held) {
             answerNext("amount_dialog_field", held, [](QDialog& d) { type(&d, "amount_dialog_field", "1500"); },
                        "amount_dialog_submit");
             // The method is called directly instead of through a button. detach lets the task run
             // on after this step returns, and the waits in the test then see the dialog, the
             // write and the reload through.
             detach(static_cast<EodScreen*>(screen)->openDay());
         },
         {}, "EodScreen::openDay", "/api/v1/eod", headerKey},
        {"subscription payment", "POST", tenantPath + QStringLiteral("/subscription/payments"),
         [](Shop& shop) {
             shop.server.on("GET", tenantPath + QStringLiteral("/subscription"),
                            FakeReply::ok({{"id", "sub-1"}, {"tenant_id", "t-1"}, {"plan_id", "plan-basic"},
                                           {"plan_code", "BASIC"}, {"plan_name", "Basic"}, {"plan_price", "999"},
                                           {"status", "ACTIVE"}, {"current_period_start", "2025-06-01T00:00:00Z"},
                                           {"current_period_end", "2025-07-01T00:00:00Z"},
                                           {"effective_grace_period_days", 7}}));
             // The same path is read with GET and written with POST. The row's reload is checked
             // on the subscription itself, not on this list of payments.
             shop.server.on("GET", tenantPath + QStringLiteral("/subscription/payments"),
                            FakeReply::ok({{"payments", Json::array()}, {"total", 0}}));
         },
         opened<TenantBillingTab>([](TenantBillingTab* t) { QTRY_VERIFY(!t->isLoading()); }, "t-1"),
         [](Shop&, QWidget* tab, QString* held) {
             answerNext("billing_payment_amount_field", held,
                        [](QDialog& d) { type(&d, "billing_payment_amount_field", "12.5"); }, "billing_payment_submit");
             tab->findChild<QPushButton*>("tenant_billing_record_payment_button")->click();
         },
         "Payment recorded", "TenantBillingTab::recordPayment", tenantPath + QStringLiteral("/subscription"), bodyKey},
        {"staff create", "POST", "/api/v1/users",
         [](Shop& shop) {
             shop.server.on("GET", "/api/v1/users", FakeReply::ok({{"users", Json::array()}}));
             shop.server.on("GET", "/api/v1/roles", FakeReply::ok({{"roles", Json::array()}}));
         },
         [](Shop& shop) -> QWidget* {
             QWidget* screen = shop.push<StaffListScreen>();
             awaitFirst([&shop] { return shop.server.countOf("GET", "/api/v1/users") > 0; });
             return screen;
         },
         [](Shop&, QWidget* screen, QString* held) {
             // The probe is the username, which is typed as ravi while the report uses the display
             // name Ravi. A draft left over from the first write would show up as ravi in the
             // second dialog.
             answerNext("staff_username_field", held,
                        [](QDialog& d) {
                            type(&d, "staff_username_field", "ravi");
                            type(&d, "staff_display_name_field", "Ravi");
                            type(&d, "staff_password_field", "12345678");
                        },
                        "staff_form_submit");
             screen->findChild<QPushButton*>("add_staff_fab")->click();
         },
         "Ravi added to staff", "StaffListScreen::addStaff", "/api/v1/users", headerKey},
        {"tenant user create", "POST", usersPath,
         [](Shop& shop) {
             shop.server.on("GET", usersPath, FakeReply::ok({{"users", Json::array()}, {"total", 0}}));
             shop.server.on("GET", tenantPath + QStringLiteral("/roles"), FakeReply::ok({{"roles", Json::array()}}));
         },
         [](Shop& shop) -> QWidget* {
             QWidget* tab = shop.push<TenantUsersTab>(QStringLiteral("t-1"));
             // The user list is empty in this row, so no row widget will ever appear; the request
             // is the only thing to wait for, unlike in the password reset row.
             awaitFirst([&shop] { return shop.server.countOf("GET", usersPath) > 0; });
             return tab;
         },
         [](Shop&, QWidget* tab, QString* held) {
             answerNext("platform_user_username_field", held,
                        [](QDialog& d) {
                            type(&d, "platform_user_username_field", "asha");
                            type(&d, "platform_user_password_field", "12345678");
                            type(&d, "platform_user_display_name_field", "Asha");
                        },
                        "platform_user_form_submit");
             tab->findChild<QPushButton*>("platform_add_user_fab")->click();
         },
         "Asha added", "TenantUsersTab::addUser", usersPath, headerKey},
    };
    return cases;
}

}  // namespace

// QtTest runs each private slot as a test and takes rows from the slot of the same name ending in
// _data. Each test that needs a server builds its own Shop, so replies, sessions and pending
// writes do not carry over between rows.
class WriteOutcomesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { AppTheme::lightTheme().apply(*qApp); }
    // Runs after every test and every data row. An answer left waiting by a failed row would
    // otherwise be given to the first dialog of the next one.
    void cleanup() { clearDialogAnswers(); }

    // Taken, with a reply that cannot be read: the write's own report stays the message (a write
    // with none reports nothing), the reply is printed with where it was sent from, the screen reads
    // the server again after the write, and the draft is gone: no pending write is left, the next
    // dialog opens empty and its write goes under a new key.
    void aTakenWriteWithAnUnreadableReplyIsDone_data()
    {
        QTest::addColumn<int>("row");
        for (std::size_t row = 0; row < writeCases().size(); ++row)
            QTest::newRow(writeCases()[row].name) << int(row);
    }
    void aTakenWriteWithAnUnreadableReplyIsDone()
    {
        QFETCH(int, row);
        const WriteCase& write = writeCases()[std::size_t(row)];
        Shop shop;
        write.serve(shop);
        QWidget* screen = write.open(shop);
        // The first read must have arrived before the count is taken. Otherwise a late first read
        // would raise the count after the write and pass for the reload.
        QTRY_VERIFY(shop.server.countOf("GET", write.reloadPath) > 0);
        const int reads = shop.server.countOf("GET", write.reloadPath);
        // Status 201 says the write was taken, while the empty object holds none of the fields a
        // reader would need from the reply. It replaces no reply the screen reads, because it is
        // registered for the write's method.
        shop.server.on(write.method, write.path, FakeReply::json(201, Json::object()));

        // Created after the screen has loaded, so only lines from the write onwards are kept.
        PrintedLines printed;
        // Starts with a text no dialog would hold, so an empty value later can only come from a
        // field that was really read.
        QString held = QStringLiteral("unset");
        write.write(shop, screen, &held);
        QTRY_COMPARE(shop.server.countOf(write.method, write.path), 1);
        QTRY_VERIFY(shop.server.countOf("GET", write.reloadPath) > reads);
        // The count above can also rise from a read that was sent just before the write. This
        // check asks for one that came after it.
        QTRY_VERIFY(readAfterTheWrite(shop.server, write.method, write.path, write.reloadPath));
        // For the supplier payment this looks for a line holding
        // "SupplierDetailScreen::recordPayment: write taken, reply unreadable: "; what follows the
        // last colon is left open.
        QTRY_VERIFY(printed.contains(write.site + QStringLiteral(": write taken, reply unreadable: ")));
        // A failure that escaped the write step would have reached the error hook before the
        // read after it was asked.
        QVERIFY(!printed.contains(QStringLiteral("Uncaught error: ")));  // the error hook shows what it prints
        QVERIFY2(!shop.bar().startsWith(QStringLiteral("Unexpected error")), qPrintable(shop.bar()));
        if (!write.report.isEmpty()) {
            QCOMPARE(shop.bar(), write.report);
        } else {
            QTRY_COMPARE(shop.window.current(), screen);  // the form closed as saved
            QCOMPARE(shop.bar(), QString());
        }
        // Shows that the armed dialog really opened; an unused answer would mean the write took
        // another way.
        QCOMPARE(DialogAnswerer::pendingAnswers(), 0);

        if (!write.key)
            return;
        QVERIFY((*shop.services)->authSession().pendingWrites().isEmpty());
        // The same step runs again on the same screen. The reply is still unreadable, but only the
        // opening text of the form and the key of the request matter this time.
        write.write(shop, screen, &held);
        QTRY_COMPARE(shop.server.countOf(write.method, write.path), 2);
        QCOMPARE(held, QString());
        const QList<RecordedRequest> posts = shop.server.requestsTo(write.method, write.path);
        // Both keys are checked for content first, because a missing key compared with a real one
        // would also count as different.
        QVERIFY(!write.key(posts[0]).isEmpty());
        QVERIFY(!write.key(posts[1]).isEmpty());
        QVERIFY(write.key(posts[1]) != write.key(posts[0]));
    }

    // A reset the server refused leaves its dialog open with the message; Cancel there gives the
    // password up, so the next dialog is empty and its reset goes under a new key.
    void cancelOnTheDialogAFailureLeftOpenDropsTheDraft()
    {
        Shop shop;
        const QString resetPath = staffPath + QStringLiteral("/reset-password");
        shop.server.on("GET", staffPath,
                       FakeReply::ok({{"id", "u-1"}, {"username", "ravi"}, {"display_name", "Ravi"},
                                      {"status", "ACTIVE"}, {"role_ids", Json::array()}}));
        shop.server.on("GET", "/api/v1/roles", FakeReply::ok({{"roles", Json::array()}}));
        // Registered with on, so both resets in this test are refused with the same 422.
        shop.server.on("POST", resetPath, FakeReply::error(422, "VALIDATION_ERROR", "Too common"));
        QWidget* screen = shop.push<StaffDetailScreen>(QStringLiteral("u-1"));
        auto* action = screen->findChild<QToolButton*>("reset_staff_password_button");
        // The button is found right after the push, but it can be clicked only once the loaded
        // staff record has made it visible.
        QTRY_VERIFY(action->isVisible());
        DialogAnswerer::answerNext([](QDialog& dialog) {
            QTest::keyClicks(dialog.findChild<QLineEdit*>("reset_password_field"), "abc12345");
            clickIn(&dialog, "reset_password_submit");
            // The wait keeps events running while the dialog is open, so the refusal arrives and
            // is shown there. Cancel must come after it: pressed earlier, it would test giving up
            // a write still under way.
            QTRY_VERIFY(dialog.findChild<QLabel*>("reset_password_error")->isVisible());
            QTest::mouseClick(static_cast<FormDialog&>(dialog).cancelButton(), Qt::LeftButton);
        });
        action->click();
        // The first answer must be used up before the second is armed, so that the second meets
        // only the newly opened dialog.
        QTRY_COMPARE(DialogAnswerer::pendingAnswers(), 0);
        QTRY_COMPARE(shop.server.countOf("POST", resetPath), 1);

        QString refilled = QStringLiteral("unset");
        DialogAnswerer::answerNext([&refilled](QDialog& dialog) {
            auto* field = dialog.findChild<QLineEdit*>("reset_password_field");
            refilled = field->text();
            // The same password is typed again on purpose. The two requests then carry equal
            // content, so a new key can come only from the dropped draft and not from changed
            // input.
            QTest::keyClicks(field, "abc12345");
            clickIn(&dialog, "reset_password_submit");
            QTRY_VERIFY(dialog.findChild<QLabel*>("reset_password_error")->isVisible());
            QTest::mouseClick(static_cast<FormDialog&>(dialog).cancelButton(), Qt::LeftButton);
        });
        action->click();
        QTRY_COMPARE(shop.server.countOf("POST", resetPath), 2);
        QCOMPARE(refilled, QString());
        const QList<RecordedRequest> posts = shop.server.requestsTo("POST", resetPath);
        QVERIFY(posts[1].header("Idempotency-Key") != posts[0].header("Idempotency-Key"));
    }

    // A refilled password is replaced by what is typed, however the focus came to it: a click
    // into the field, then End, then typing sends only what was typed.
    void aClickIntoARefilledPasswordThenEndThenTypingSendsOnlyTheTyped()
    {
        Shop shop;
        // Keyboard focus needs a window that is really on screen, so it is shown and waited for
        // before any click into a field.
        shop.window.window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&shop.window.window()));
        shop.server.on("GET", usersPath, FakeReply::ok({{"users", Json::array()}, {"total", 0}}));
        shop.server.on("GET", tenantPath + QStringLiteral("/roles"), FakeReply::ok({{"roles", Json::array()}}));
        // once answers only the first POST; the second falls through to the reply registered with
        // on below. The first attempt is refused and the retry succeeds.
        shop.server.once("POST", usersPath, FakeReply::error(409, "CONFLICT", "Username taken"));
        shop.server.on("POST", usersPath, FakeReply::ok({{"id", "u-9"}}));
        QWidget* tab = shop.push<TenantUsersTab>(QStringLiteral("t-1"));
        QTRY_VERIFY(shop.server.countOf("GET", usersPath) > 0);
        auto* add = tab->findChild<QPushButton*>("platform_add_user_fab");
        DialogAnswerer::answerNext([](QDialog& dialog) {
            type(&dialog, "platform_user_username_field", "asha");
            type(&dialog, "platform_user_password_field", "12345678");
            type(&dialog, "platform_user_display_name_field", "Asha");
            clickIn(&dialog, "platform_user_form_submit");
        });
        add->click();
        // The refusal shows in the message bar this time. Waiting for it makes sure the first
        // attempt is over and its draft kept before the form is opened again.
        QTRY_COMPARE(shop.bar(), "Username taken");

        QString refilled;
        DialogAnswerer::answerNext([&refilled](QDialog& dialog) {
            auto* password = dialog.findChild<QLineEdit*>("platform_user_password_field");
            refilled = password->text();
            // The click lands four pixels from the left edge, near the start of the text, and End
            // then moves the cursor behind it. A field without special handling would now append
            // and send 12345678newpass99.
            QTest::mouseClick(password, Qt::LeftButton, {}, QPoint(4, password->height() / 2));
            QTRY_VERIFY(password->hasFocus());
            QTest::keyClick(password, Qt::Key_End);
            QTest::keyClicks(password, "newpass99");
            // Username and display name are not typed again, so the second submit depends on the
            // refill for them.
            clickIn(&dialog, "platform_user_form_submit");
        });
        add->click();
        QTRY_COMPARE(shop.server.countOf("POST", usersPath), 2);
        // Proves the field was refilled at all. Had it opened empty, the check on the sent
        // password below would pass without testing the replacement.
        QCOMPARE(refilled, "12345678");
        const Json sent = shop.server.requestsTo("POST", usersPath).last().json();
        QCOMPARE(QString::fromStdString(sent.at("password").get<std::string>()), "newpass99");
    }

    // However the focus comes to a refilled field and whatever moves its cursor first, the first
    // edit starts it afresh. Tab alone selects the whole text, which Backspace would clear anyway: the
    // rows that erase move the cursor first, so only the field's own handling empties it.
    void aRefilledFieldIsReplacedByTheFirstEdit_data()
    {
        QTest::addColumn<QString>("focus");  // "click", "tab" or "own"
        QTest::addColumn<int>("moveKey");    // 0: none
        QTest::addColumn<QString>("edit");   // typed text, "<paste>", "<backspace>" or "<delete>"
        QTest::addColumn<QString>("result");
        QTest::newRow("click, typed") << "click" << 0 << "new9" << "new9";
        // Without the replacement, typing at the start would give new912345678.
        QTest::newRow("Tab, Home, typed") << "tab" << int(Qt::Key_Home) << "new9" << "new9";
        // Focus set by code selects nothing and leaves the cursor at the end, so after Left an
        // ordinary field would end up as 1234567new98.
        QTest::newRow("own focus, Left, typed") << "own" << int(Qt::Key_Left) << "new9" << "new9";
        // An ordinary field would lose only its last character here and keep 1234567.
        QTest::newRow("Tab, End, Backspace") << "tab" << int(Qt::Key_End) << "<backspace>" << "";
        // Delete at the start of an ordinary field would leave 2345678.
        QTest::newRow("Tab, Home, Delete") << "tab" << int(Qt::Key_Home) << "<delete>" << "";
        QTest::newRow("own focus, End, pasted") << "own" << int(Qt::Key_End) << "<paste>" << "pasted";
    }
    void aRefilledFieldIsReplacedByTheFirstEdit()
    {
        QFETCH(QString, focus);
        QFETCH(int, moveKey);
        QFETCH(QString, edit);
        QFETCH(QString, result);
        // Lives on the stack and owns the layout and both fields, so they go away even when a
        // check returns early.
        QWidget form;
        auto* layout = new QVBoxLayout(&form);
        auto* before = new QLineEdit(&form);
        auto* password = new QLineEdit(&form);
        // Only the display is masked; text() still gives the real characters, which is what the
        // checks compare.
        password->setEchoMode(QLineEdit::Password);
        layout->addWidget(before);
        layout->addWidget(password);
        password->setText(QStringLiteral("12345678"));
        replaceOnFirstEdit(password);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // A widget has keyboard focus only in the active window, so being exposed is not enough
        // for the hasFocus waits below.
        form.activateWindow();
        if (focus == QLatin1String("click")) {
            QTest::mouseClick(password, Qt::LeftButton, {}, QPoint(4, password->height() / 2));
        } else if (focus == QLatin1String("tab")) {
            // Tab needs a starting point. The fields were created in this order, so Tab goes from
            // this one to the password, and arriving by Tab makes QLineEdit select its whole text.
            before->setFocus();
            QTRY_VERIFY(before->hasFocus());
            QTest::keyClick(before, Qt::Key_Tab);
        } else {
            // setFocus without a reason does not select the text, which sets this way in apart
            // from Tab.
            password->setFocus();
        }
        QTRY_VERIFY(password->hasFocus());
        if (moveKey)
            QTest::keyClick(password, Qt::Key(moveKey));
        if (edit == QLatin1String("<backspace>")) {
            QTest::keyClick(password, Qt::Key_Backspace);
        } else if (edit == QLatin1String("<delete>")) {
            QTest::keyClick(password, Qt::Key_Delete);
        } else if (edit == QLatin1String("<paste>")) {
            QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
            // Sends the key combination the platform uses for paste, so the clipboard text arrives
            // the way a user would bring it in.
            QTest::keySequence(password, QKeySequence::Paste);
        } else {
            // new9 is four separate keystrokes: the n empties the field and the other three are
            // added to it. A field that was replaced at each key would end as 9.
            QTest::keyClicks(password, edit);
        }
        QCOMPARE(password->text(), result);
        // A further key tells one replacement from repeated ones: new9 must become new9x, while a
        // field still waiting to be replaced would hold only x. After an erasing row the field
        // goes from empty to x.
        QTest::keyClicks(password, "x");
        QCOMPARE(password->text(), result + QStringLiteral("x"));  // only the first edit replaces
    }
};

// Creates the QApplication that the widgets and the theme need, then runs the test slots in the
// order they are declared.
QTEST_MAIN(WriteOutcomesTest)
#include "test_write_outcomes.moc"
