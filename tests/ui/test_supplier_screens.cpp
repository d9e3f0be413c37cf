/*
 * Tests the supplier list, form, detail and payment dialogs in a test window against a fake API
 * server. Shop logs in with chosen permissions and pushes screens, and the tests read labels, the
 * message bar and the recorded requests. Dialogs are answered by callbacks that must be queued
 * before the click that opens them. Much of the checking is about idempotency keys: a failed
 * create or payment keeps its key for an unchanged retry, and a success, a changed payment or a
 * cancelled one leads to a new key. Pending payments live beyond the screen, until they succeed,
 * are cancelled or the user signs out.
 */
#include "core/session/auth_session.h"
#include "core/theme/app_theme.h"
#include "core/ui/dialog_answerer.h"
#include "core/ui/message_bar_host.h"
#include "core/ui/navigator.h"
#include "core/widgets/failure_box.h"
#include "fake_api_server.h"
#include "features/supplier/record_payment_dialog.h"
#include "features/supplier/supplier_detail_screen.h"
#include "features/supplier/supplier_form_dialog.h"
#include "features/supplier/supplier_list_screen.h"
#include "features/supplier/supplier_look.h"
#include "quiet_wait.h"
#include "run_task.h"
#include "test_app.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace trovel;
using namespace trovel::test;

namespace {

const QString loginPath = QStringLiteral("/api/v1/auth/login");
const QString suppliersPath = QStringLiteral("/api/v1/suppliers");
const QString paymentsPath = QStringLiteral("/api/v1/payments/supplier-payments");

// One row of the directory reply. The payable travels as text, and a test below relies on a number
// in its place being refused.
Json summary(const char* id, const char* code, const char* name, const char* payable, Json phone = nullptr)
{
    return {{"id", id}, {"supplier_code", code}, {"name", name}, {"phone", std::move(phone)}, {"gstin", nullptr},
            {"payable", payable}};
}

Json directory(Json rows) { return {{"suppliers", std::move(rows)}}; }

// Covers the card's cases in one reply: a positive payable with a phone, a blank name with a zero
// payable and no phone, and a lower-case name with a negative payable.
const Json threeSuppliers = directory(Json::array({summary("s1", "S1", "A", "1200.50", "98420"),
                                                   summary("s2", "SUP-2", "  ", "0"),
                                                   summary("s3", "SUP-3", "kongu agro products", "-5")}));

// The full record of supplier s1. A null gstin pointer is turned into JSON null by hand, because a
// string cannot be built from a null pointer.
Json detail(const char* gstin, Json phone, int terms, bool active = true)
{
    return {{"id", "s1"},
            {"supplier_code", "SUP-0001"},
            {"name", "Erode Feed Mills"},
            {"trade_name", "Erode Mills"},
            {"phone", std::move(phone)},
            {"gstin", gstin ? Json(gstin) : Json(nullptr)},
            {"email", "a@erode.in"},
            {"payment_terms_days", terms},
            {"outstanding_payable", "77500.00"},
            {"status", active ? "ACTIVE" : "INACTIVE"}};
}

// A ledger entry with a fixed date and document type. Debit and credit are both given, as text,
// and the description may be null, in which case the tile falls back on the document type.
Json entry(const char* id, const char* debit, const char* credit, Json description = nullptr)
{
    return {{"id", id}, {"entry_date", "2025-03-05T09:37:00Z"}, {"document_type", "GRN"},
            {"debit", debit}, {"credit", credit}, {"description", std::move(description)}};
}

// Throws when the field is missing or is not text, so a request of the wrong shape fails the test
// instead of comparing as empty.
QString sentText(const RecordedRequest& request, const char* key) { return fromStd(request.json().at(key).get<std::string>()); }

QString labelIn(const QWidget* root, const QString& key)
{
    const auto* label = root ? root->findChild<QLabel*>(key) : nullptr;
    return label ? label->text() : QStringLiteral("<none>");
}

// A signed-in shop with the given permissions and a first route under the screen.
struct Shop {
    // The server is declared first and so destroyed last, after the window and the services that
    // use it. The services wait in an optional until the server has a base URL.
    FakeApiServer server;
    std::optional<TestServices> services;
    TestWindow window;

    explicit Shop(const QStringList& permissions = {"supplier.manage"})
    {
        server.listen();
        services.emplace(server.baseUrl());
        Json codes = Json::array();
        for (const QString& code : permissions)
            codes.push_back(code.toStdString());
        // The permissions reach the session through the login reply, as they would from a real
        // server, so the screens see what the test asked for.
        server.on("POST", loginPath,
                  FakeReply::ok({{"tenant_id", "t-1"}, {"access_token", "acc"}, {"refresh_token", "ref"},
                                 {"display_name", "Meena"}, {"permissions", codes}}));
        // Aborts the run on a failed login, because a constructor has no way to mark the test as
        // failed and stop it.
        if (!runTask((*services)->authSession().login("meena", "secret")))
            qFatal("the test login failed");
        // Forgets the login request, so that the tests count from zero.
        server.clearRequests();
        window.navigator().push(new QWidget);
    }

    // Builds a screen from the services followed by its own arguments and shows it. It returns
    // without waiting for the load, so the caller sets the replies first and then waits for
    // isLoading() to turn false.
    template <class Screen, class... Args>
    Screen* push(Args&&... args)
    {
        auto* screen = new Screen(**services, std::forward<Args>(args)...);
        (void)window.navigator().push(screen);
        return screen;
    }

    // The detail of supplier s1, with 15 days' credit and an empty ledger, loaded.
    SupplierDetailScreen* openDetail()
    {
        // Both replies are set before the screen is pushed, since its load asks for the supplier
        // and for the ledger. They stand until a test replaces them.
        server.on("GET", suppliersPath + "/s1", FakeReply::ok(detail(nullptr, nullptr, 15)));
        server.on("GET", suppliersPath + "/s1/ledger", FakeReply::ok({{"entries", Json::array()}}));
        auto* screen = push<SupplierDetailScreen>(QStringLiteral("s1"));
        if (!QTest::qWaitFor([screen] { return !screen->isLoading(); }, 5000))
            qFatal("the supplier detail did not load");
        return screen;
    }

    // Empty while no message is up, so it can be polled, and also compared with an earlier report
    // to see that nothing has replaced it.
    QString bar() const
    {
        const MessageBar* shown = const_cast<TestWindow&>(window).messages().current();
        return shown ? shown->text : QString();
    }
    // Requests are matched by path alone but listed with their query, so a test sees both how many
    // were sent and what each searched for.
    QStringList targets(const QString& method, const QString& path) const
    {
        QStringList list;
        for (const RecordedRequest& request : server.requestsTo(method, path))
            list.append(request.target());
        return list;
    }
};

// Walks the layout and not the child list, because the layout holds the order on screen. Items
// without a widget, such as spacers, are skipped, and a missing container gives an empty list.
QStringList cardKeys(const QWidget* screen)
{
    QStringList keys;
    const auto* rows = screen->findChild<QWidget*>(QStringLiteral("supplier_results_rows"));
    for (int i = 0; rows && i < rows->layout()->count(); ++i)
        if (QWidget* w = rows->layout()->itemAt(i)->widget())
            keys.append(w->objectName());
    return keys;
}

// Fills the next supplier form and submits it.
void fillNextSupplierForm(QMap<QString, QString> fields)
{
    // The fields are captured by value, as the callback runs when the dialog opens, after this
    // function has returned.
    DialogAnswerer::answerNext([fields](QDialog& dialog) {
        for (auto it = fields.begin(); it != fields.end(); ++it)
            dialog.findChild<QLineEdit*>(it.key())->setText(it.value());
        dialog.findChild<QPushButton*>("supplier_form_submit")->click();
    });
}

// Queues an answer for the next payment dialog. inspect runs before the fields are overwritten, so
// it sees what the dialog was filled with on opening. Method index 0 is sent as CASH and 1 as
// BANK.
void answerNextPayment(const QString& amount, int methodIndex, const QString& reference,
                       std::function<void(QDialog&)> inspect = {})
{
    DialogAnswerer::answerNext([=](QDialog& dialog) {
        if (inspect)
            inspect(dialog);
        dialog.findChild<QLineEdit*>("payment_amount_field")->setText(amount);
        dialog.findChild<QComboBox*>("payment_method_dropdown")->setCurrentIndex(methodIndex);
        dialog.findChild<QLineEdit*>("payment_reference_field")->setText(reference);
        dialog.findChild<QPushButton*>("payment_submit_button")->click();
    });
}

}  // namespace

class SupplierScreensTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { AppTheme::lightTheme().apply(*qApp); }
    // Runs after each test and drops answers no dialog has taken, which would otherwise be given
    // to a dialog of the next test.
    void cleanup() { clearDialogAnswers(); }

    void cardLooks()
    {
        QCOMPARE(supplierAvatarGradientIndex("S1A"), 5);  // 83 + 49 + 65 = 197
        QVERIFY((supplierAvatarGradient("S1A") == GradientPair{QColor::fromRgba(0xFF0284C7), QColor::fromRgba(0xFF0EA5E9)}));
        // A name of blanks has no letter to offer, so the fallback "S" is used.
        QCOMPARE(supplierInitials("   "), "S");
        // Leading and doubled spaces make no empty words, and the initials stop at two: the third
        // word, products, adds nothing.
        QCOMPARE(supplierInitials(" kongu  agro products"), "KA");
        QCOMPARE(supplierInitials("erode"), "E");
        QCOMPARE(payableBadge(Decimal(1200)).text, "₹1,200.00 Payable");
        QCOMPARE(payableBadge(Decimal(1200)).background, QColor::fromRgba(0xFFFEF3C7));
        // Zero and a negative payable look alike: with nothing owed to the supplier the badge
        // shows no amount.
        for (const Decimal& settled : {Decimal(0), Decimal(-5)}) {
            QCOMPARE(payableBadge(settled).text, "Settled");
            QCOMPARE(payableBadge(settled).foreground, QColor::fromRgba(0xFF065F46));
        }
    }

    void listSearchesAtOnceAndAfterThePause()
    {
        Shop shop;
        shop.server.on("GET", suppliersPath, FakeReply::ok(threeSuppliers));
        auto* list = shop.push<SupplierListScreen>();
        QTRY_VERIFY(!list->isLoading());
        // The opening load carries no q parameter at all, not an empty one.
        QCOMPARE(shop.targets("GET", suppliersPath), QStringList{suppliersPath});
        QCOMPARE(cardKeys(list), (QStringList{"supplier_s1", "supplier_s2", "supplier_s3"}));
        const QWidget* first = list->findChild<QWidget*>("supplier_s1");
        QCOMPARE(labelIn(first, "supplier_card_initials"), "A");
        QCOMPARE(labelIn(first, "supplier_card_phone"), "98420");
        QCOMPARE(labelIn(first, "supplier_card_payable"), "₹1,200.50 Payable");
        // Supplier s2 has a blank name and a null phone, so its card shows the fallback initial
        // and has no phone label.
        QCOMPARE(labelIn(list->findChild<QWidget*>("supplier_s2"), "supplier_card_initials"), "S");
        QCOMPARE(labelIn(list->findChild<QWidget*>("supplier_s2"), "supplier_card_phone"), "<none>");
        QCOMPARE(labelIn(list->findChild<QWidget*>("supplier_s3"), "supplier_card_payable"), "Settled");
        QCOMPARE(labelIn(list, "supplier_count_chip"), "3 active");
        QVERIFY(list->findChild<QWidget*>("add_supplier_fab")->isVisible());
        shop.window.saveScreenshot("supplier_list");

        shop.server.clearRequests();
        auto* field = list->findChild<QLineEdit*>("supplier_search_field");
        // The text is typed in two quick steps, and a single request for the whole of it is
        // expected: the second step has to restart the pause begun by the first.
        QTest::keyClicks(field, "A&");
        QTest::keyClicks(field, " ");
        QTRY_COMPARE(shop.server.countOf("GET", suppliersPath), 1);
        // A count of 1 could still grow, so the test waits past the delays before it looks at the
        // full list of requests.
        waitPastDelays();
        // The ampersand must be escaped as %26, or it would end the q value and start another
        // parameter. The trailing space is sent too, as a plus sign.
        QCOMPARE(shop.targets("GET", suppliersPath), QStringList{suppliersPath + "?q=A%26+"});
    }

    void failedAndUnreadableSearchesShowNoSupplierOfTheEarlierSearch()
    {
        Shop shop;
        shop.server.on("GET", suppliersPath, FakeReply::ok(threeSuppliers));
        auto* list = shop.push<SupplierListScreen>();
        QTRY_VERIFY(!list->isLoading());
        auto* field = list->findChild<QLineEdit*>("supplier_search_field");

        // Replaces the standing reply, so the search set off by the next text fails although the
        // opening load succeeded.
        shop.server.on("GET", suppliersPath, FakeReply::error(500, "INTERNAL", "Directory offline"));
        field->setText("x");
        QTRY_COMPARE(labelIn(list, "supplier_error_text"), "Directory offline");
        QVERIFY(!list->isLoading());
        // The three suppliers of the opening load must be gone, or they would pass for results of
        // the search for x.
        QVERIFY(list->suppliers().empty());

        // A payable sent as a number is a reading failure: it shows as the search's failure.
        Json unreadable = directory(Json::array({summary("s9", "S9", "Z", "1")}));
        unreadable["suppliers"][0]["payable"] = 1;
        shop.server.on("GET", suppliersPath, FakeReply::ok(unreadable));
        field->setText("xy");
        // The text names the field that could not be read, which also shows that this is a new
        // failure and not the one left from the search before.
        QTRY_VERIFY(labelIn(list, "supplier_error_text").contains("payable"));
        QVERIFY(!list->isLoading());
        QVERIFY(list->suppliers().empty());
    }

    void withoutThePermissionThereIsNoAddButton()
    {
        // Signs in with a permission other than supplier.manage: the list still loads, but the
        // button for adding stays hidden.
        Shop shop({"pos.sell"});
        shop.server.on("GET", suppliersPath, FakeReply::ok(threeSuppliers));
        auto* list = shop.push<SupplierListScreen>();
        QTRY_VERIFY(!list->isLoading());
        QVERIFY(!list->findChild<QWidget*>("add_supplier_fab")->isVisible());
    }

    void addingPostsTheFormAndSearchesAgain()
    {
        Shop shop;
        shop.server.on("GET", suppliersPath, FakeReply::ok(threeSuppliers));
        auto* list = shop.push<SupplierListScreen>();
        QTRY_VERIFY(!list->isLoading());
        list->findChild<QLineEdit*>("supplier_search_field")->setText("kon");
        // The opening load is the first request and the search for kon the second.
        QTRY_COMPARE(shop.server.countOf("GET", suppliersPath), 2);
        QTRY_VERIFY(!list->isLoading());
        shop.server.clearRequests();

        // Chosen to show how the form is tidied: the name is trimmed, the blank trade name is left
        // out of the body altogether, and the terms become the number 30.
        const QMap<QString, QString> form{{"supplier_name_field", "  Kongu Agro "},
                                          {"supplier_trade_name_field", "   "},
                                          {"supplier_payment_terms_field", " 30 "}};
        // A failed create keeps its key: the same form sent again is a repeat, not a second supplier.
        shop.server.once("POST", suppliersPath, FakeReply::error(503, "UNAVAILABLE", "Try later", true));
        fillNextSupplierForm(form);
        list->findChild<QPushButton*>("add_supplier_fab")->click();
        QTRY_COMPARE(shop.bar(), "Try later");
        // A failed create changes nothing in the directory, so the list is not asked for again.
        QCOMPARE(countAfterDelays(shop.server, "GET", suppliersPath), 0);

        shop.server.on("POST", suppliersPath, FakeReply::json(201, {{"id", "s9"}, {"supplier_code", "SUP-9"}}));
        fillNextSupplierForm(form);
        list->findChild<QPushButton*>("add_supplier_fab")->click();
        QTRY_COMPARE(shop.bar(), "Kongu Agro added to supplier directory");
        // The record has not been cleared since the failure, so it holds the failed create first
        // and its repeat second.
        const QList<RecordedRequest> posts = shop.server.requestsTo("POST", suppliersPath);
        QCOMPARE(posts.size(), 2);
        QCOMPARE(QString::fromUtf8(posts[1].body), R"({"name":"Kongu Agro","payment_terms_days":30})");
        QCOMPARE(posts[1].header("Idempotency-Key"), posts[0].header("Idempotency-Key"));
        // The search after the create keeps the text in the field, so the new supplier shows just
        // if it matches kon.
        QTRY_COMPARE(shop.targets("GET", suppliersPath), QStringList{suppliersPath + "?q=kon"});
        // The list is refreshed but the new supplier's own detail is not fetched.
        QCOMPARE(countAfterDelays(shop.server, "GET", suppliersPath + "/s9"), 0);

        // After a success, the next supplier gets a key of its own.
        shop.server.clearRequests();
        // The form is the same as before, yet the key must differ: it belongs to the pending
        // attempt and is given up on success, so two suppliers with equal fields can be added on
        // purpose.
        fillNextSupplierForm(form);
        list->findChild<QPushButton*>("add_supplier_fab")->click();
        QTRY_COMPARE(shop.server.countOf("POST", suppliersPath), 1);
        QVERIFY(shop.server.requestsTo("POST", suppliersPath)[0].header("Idempotency-Key") !=
                posts[0].header("Idempotency-Key"));
    }

    // In days, -1 marks a form that must be refused; zero or more is the value the accepted form
    // must give.
    void formChecksNameAndPaymentTerms_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("terms");
        QTest::addColumn<QString>("nameMessage");
        QTest::addColumn<QString>("termsMessage");
        QTest::addColumn<int>("days");
        const QString bad = QStringLiteral("Enter a non-negative number");
        QTest::newRow("zero") << "A" << "0" << "" << "" << 0;
        QTest::newRow("spaces around") << "A" << " 30 " << "" << "" << 30;
        QTest::newRow("empty") << "A" << "" << "" << bad << -1;
        QTest::newRow("negative") << "A" << "-1" << "" << bad << -1;
        QTest::newRow("fraction") << "A" << "1.5" << "" << bad << -1;
        QTest::newRow("letters") << "A" << "ten" << "" << bad << -1;
        // A general number parser would take "+5" as 5, but the form wants digits without a sign.
        QTest::newRow("plus sign") << "A" << "+5" << "" << bad << -1;
        // Twenty digits of 9 exceed even a 64-bit integer, so this must be refused and not wrap
        // round to some other number.
        QTest::newRow("too large") << "A" << "99999999999999999999" << "" << bad << -1;
        // Both fields are wrong and both messages are expected at once: the check does not stop at
        // the first fault.
        QTest::newRow("blank name too") << "   " << "x" << "Required" << bad << -1;
    }
    void formChecksNameAndPaymentTerms()
    {
        QFETCH(QString, name);
        QFETCH(QString, terms);
        QFETCH(QString, nameMessage);
        QFETCH(QString, termsMessage);
        QFETCH(int, days);
        SupplierFormDialog dialog(nullptr, std::nullopt);
        dialog.findChild<QLineEdit*>("supplier_name_field")->setText(name);
        dialog.findChild<QLineEdit*>("supplier_payment_terms_field")->setText(terms);
        // The dialog must be shown before the click, because isVisible() on a message label is
        // false while its window is hidden.
        dialog.show();
        dialog.findChild<QPushButton*>("supplier_form_submit")->click();
        const auto message = [&](const char* key) {
            const auto* label = dialog.findChild<QLabel*>(key);
            return label->isVisible() ? label->text() : QString();
        };
        QCOMPARE(message("supplier_name_message"), nameMessage);
        QCOMPARE(message("supplier_payment_terms_message"), termsMessage);
        // A refused form leaves the result at its starting value, which is not Accepted, so this
        // comparison holds for both outcomes.
        QCOMPARE(dialog.result() == QDialog::Accepted, days >= 0);
        if (days >= 0)
            QCOMPARE(dialog.answer().paymentTermsDays, days);
    }

    // Opens the form with terms of 0 and no GSTIN: the zero has to appear as "0" and the missing
    // value as an empty field.
    void editFormStartsFromTheSupplier()
    {
        SupplierDetail existing = SupplierDetail::fromJson(detail(nullptr, "98420", 0));
        SupplierFormDialog dialog(nullptr, existing);
        QCOMPARE(labelIn(&dialog, "dialog_title"), "Edit Supplier");
        auto* code = dialog.findChild<QLineEdit*>("supplier_code_field_readonly");
        QCOMPARE(code->text(), "SUP-0001");
        QVERIFY(!code->isEnabled());
        QCOMPARE(dialog.findChild<QLineEdit*>("supplier_gstin_field")->text(), "");
        QCOMPARE(dialog.findChild<QLineEdit*>("supplier_payment_terms_field")->text(), "0");
        QCOMPARE(dialog.findChild<QPushButton*>("supplier_form_submit")->text(), "Save");
        // Clearing a field that had a value must give an absent email, not an empty string, while
        // the untouched trade name comes back as it was.
        dialog.findChild<QLineEdit*>("supplier_email_field")->clear();
        const SupplierFormResult result = dialog.answer();
        QCOMPARE(result.tradeName, std::optional<QString>("Erode Mills"));
        QVERIFY(!result.email);
    }

    void detailShowsTheCardAndTheLedgerTiles()
    {
        Shop shop({"pos.sell"});
        shop.server.on("GET", suppliersPath + "/s1", FakeReply::ok(detail(nullptr, nullptr, 0)));
        // The three entries settle which side a tile shows. A credit above zero wins and gets a
        // plus, so 2500 against 9800 shows +9,800.00 and not the difference. Otherwise the debit
        // is shown with a minus, even when it is 0.
        shop.server.on("GET", suppliersPath + "/s1/ledger",
                       FakeReply::ok({{"entries", Json::array({entry("both", "2500.00", "9800.00", "GRN less advance"),
                                                               entry("zero", "0", "0"),
                                                               entry("paid", "50000", "0.00", "Bank")})}}));
        auto* screen = shop.push<SupplierDetailScreen>(QStringLiteral("s1"));
        QTRY_VERIFY(!screen->isLoading());
        QCOMPARE(shop.targets("GET", suppliersPath + "/s1/ledger"), QStringList{suppliersPath + "/s1/ledger?limit=100"});
        QCOMPARE(labelIn(screen, "title_bar_title"), "Erode Feed Mills");
        QCOMPARE(labelIn(screen, "supplier_outstanding_payable"), "₹77,500.00");
        // Terms of 0 are a real value and are shown, whereas the null GSTIN and phone get no label
        // at all.
        QCOMPARE(labelIn(screen, "supplier_summary_terms"), "0 days");
        QCOMPARE(labelIn(screen, "supplier_summary_gstin"), "<none>");
        QCOMPARE(labelIn(screen, "supplier_summary_phone"), "<none>");
        QCOMPARE(labelIn(screen, "supplier_ledger_count"), "3 entries");

        // The same label names recur in each tile, so a label is looked up inside the tile of its
        // entry.
        const auto tile = [screen](const char* id) {
            return screen->findChild<QWidget*>(QStringLiteral("supplier_ledger_entry_") + id);
        };
        QCOMPARE(labelIn(tile("both"), "supplier_ledger_amount"), "+₹9,800.00");
        QCOMPARE(labelIn(tile("both"), "supplier_ledger_title"), "GRN less advance");
        QCOMPARE(labelIn(tile("zero"), "supplier_ledger_amount"), "-₹0.00");
        QCOMPARE(labelIn(tile("zero"), "supplier_ledger_title"), "GRN");  // no description
        QCOMPARE(labelIn(tile("paid"), "supplier_ledger_amount"), "-₹50,000.00");
        QCOMPARE(tile("paid")->findChild<QLabel*>("supplier_ledger_amount")->palette().color(QPalette::WindowText),
                 QColor::fromRgba(0xFF059669));
        // Without supplier.manage: no title-bar actions, but payments may be recorded.
        QVERIFY(!screen->findChild<QWidget*>("edit_supplier_button")->isVisible());
        QVERIFY(!screen->findChild<QWidget*>("toggle_supplier_active_button")->isVisible());
        QVERIFY(screen->findChild<QWidget*>("record_payment_fab")->isVisible());
        shop.window.saveScreenshot("supplier_detail");
    }

    void deactivatingAsksThenReportsEvenWhenTheReadBackFails()
    {
        Shop shop;
        // The supplier starts out ACTIVE, the default of detail(), so the button offers to
        // deactivate.
        shop.server.on("GET", suppliersPath + "/s1", FakeReply::ok(detail("33AAC", "98420", 30)));
        shop.server.on("GET", suppliersPath + "/s1/ledger", FakeReply::ok({{"entries", Json::array()}}));
        auto* screen = shop.push<SupplierDetailScreen>(QStringLiteral("s1"));
        QTRY_VERIFY(!screen->isLoading());
        QCOMPARE(labelIn(screen, "supplier_summary_gstin"), "GSTIN: 33AAC");
        QCOMPARE(labelIn(screen, "supplier_ledger_empty"), "No ledger entries yet");
        auto* toggle = screen->findChild<QToolButton*>("toggle_supplier_active_button");
        QCOMPARE(toggle->toolTip(), "Deactivate Supplier");

        // Escape answers no: nothing is sent.
        DialogAnswerer::answerNext([](QDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
        toggle->click();
        // The count falls to 0 when a dialog has taken the answer, which proves that the question
        // was really asked before the test checks that nothing was sent.
        QTRY_COMPARE(DialogAnswerer::pendingAnswers(), 0);
        QCOMPARE(countAfterDelays(shop.server, "POST", suppliersPath + "/s1/status"), 0);

        shop.server.on("POST", suppliersPath + "/s1/status", FakeReply::ok({{"id", "s1"}}));
        // Set after the first load, so the change itself succeeds and the read that follows it
        // fails.
        shop.server.on("GET", suppliersPath + "/s1", FakeReply::error(500, "INTERNAL", "Read failed"));
        QString asked;
        DialogAnswerer::answerNext([&asked](QDialog& dialog) {
            asked = labelIn(&dialog, "dialog_title");
            dialog.findChild<QPushButton*>("supplier_toggle_active_confirm")->click();
        });
        toggle->click();
        QTRY_COMPARE(shop.bar(), "Supplier deactivated");
        QCOMPARE(asked, "Deactivate Supplier?");
        QCOMPARE(QString::fromUtf8(shop.server.requestsTo("POST", suppliersPath + "/s1/status")[0].body), R"({"active":false})");
        // The reload follows the report.
        QTRY_VERIFY(screen->findChild<FailureBox*>("supplier_detail_error"));
        QTRY_COMPARE(screen->findChild<FailureBox*>("supplier_detail_error")->message(), "Read failed");
        // The failed reload shows in the box on the screen and must not push the report of the
        // successful change out of the message bar.
        QCOMPARE(shop.bar(), "Supplier deactivated");
        QVERIFY(!screen->isLoading());
        // The detail read before the change is not left on view as if current.
        QVERIFY(!screen->detail());
        // With no detail held there is no account to pay into, so the payment button is hidden as
        // well.
        QVERIFY(!screen->findChild<QWidget*>("record_payment_fab")->isVisible());
    }

    void unreadableDetailRepliesShowTheError_data()
    {
        QTest::addColumn<bool>("badStatus");  // else a ledger date that does not read
        QTest::newRow("status not text") << true;
        QTest::newRow("entry date unreadable") << false;
    }
    void unreadableDetailRepliesShowTheError()
    {
        QFETCH(bool, badStatus);
        Shop shop;
        // The first load is good, so there is an account on view for the failing reload to leave
        // standing.
        shop.server.on("GET", suppliersPath + "/s1", FakeReply::ok(detail(nullptr, nullptr, 15)));
        shop.server.on("GET", suppliersPath + "/s1/ledger", FakeReply::ok({{"entries", Json::array({entry("e1", "0", "10")})}}));
        auto* screen = shop.push<SupplierDetailScreen>(QStringLiteral("s1"));
        QTRY_VERIFY(!screen->isLoading());

        // One of the two replies is spoiled and the other stays good. Either one must be enough to
        // fail the reload: a status that is a number, or a date not written in the ISO form of the
        // other entries.
        if (badStatus) {
            Json unreadable = detail(nullptr, nullptr, 15);
            unreadable["status"] = 1;
            shop.server.on("GET", suppliersPath + "/s1", FakeReply::ok(unreadable));
        } else {
            Json unreadable = entry("e2", "0", "10");
            unreadable["entry_date"] = "05/03/2025";
            shop.server.on("GET", suppliersPath + "/s1/ledger", FakeReply::ok({{"entries", Json::array({unreadable})}}));
        }
        screen->findChild<QToolButton*>("supplier_refresh_button")->click();
        QTRY_VERIFY(!screen->isLoading());
        auto* error = screen->findChild<FailureBox*>("supplier_detail_error");
        QVERIFY(error && error->isVisibleTo(screen) && error->retryButton()->isVisibleTo(screen));
        // The account read before stays on view under the failure of its reload.
        QVERIFY(screen->findChild<QWidget*>("supplier_ledger_count")->isVisibleTo(screen));
        QCOMPARE(labelIn(screen, "title_bar_title"), "Erode Feed Mills");
    }

    void aFailedPaymentIsRetriedUnderItsKeyAfterTheScreenIsLeft()
    {
        Shop shop;
        auto* screen = shop.openDetail();

        // The reply is lost: the client may resend by itself, under the same key.
        shop.server.on("POST", paymentsPath, FakeReply::closeConnection());
        // The spaces, and the closing zero of 1500.50, are there to be dropped: the body must
        // carry "1500.5" and "UTR 4411".
        answerNextPayment(" 1500.50 ", 1, "  UTR 4411 ");
        screen->findChild<QPushButton*>("record_payment_fab")->click();
        QTRY_VERIFY(!shop.bar().isEmpty());
        // There may be more than one request, because of the resending, so the first sets the key
        // and the loop below holds the rest to it.
        const QList<RecordedRequest> lost = shop.server.requestsTo("POST", paymentsPath);
        QVERIFY(!lost.isEmpty());
        const QString key = sentText(lost.first(), "idempotency_key");
        QCOMPARE(QString::fromUtf8(lost.first().body),
                 QStringLiteral(R"({"supplier_id":"s1","amount":"1500.5","method":"BANK","reference":"UTR 4411","idempotency_key":"%1"})")
                     .arg(key));
        for (const RecordedRequest& repeat : lost)
            QCOMPARE(sentText(repeat, "idempotency_key"), key);

        // Leaving the supplier and coming back finds the draft: filled, unchanged, the same key.
        shop.window.navigator().pop();
        // The pointer is set afresh because the popped screen must not be used again. The draft is
        // found by supplier, not by screen.
        screen = shop.push<SupplierDetailScreen>(QStringLiteral("s1"));
        QTRY_VERIFY(!screen->isLoading());
        QVERIFY(screen->keptPayment());
        QVERIFY(!shop.push<SupplierDetailScreen>(QStringLiteral("s2"))->keptPayment());  // another supplier's is apart
        shop.window.navigator().pop();
        shop.server.clearRequests();
        // With duplicate set, the server says that the lost request had in fact been recorded. The
        // user is told so and the draft is given up as after a fresh success.
        shop.server.on("POST", paymentsPath, FakeReply::ok({{"payment_id", "p-1"}, {"duplicate", true}}));
        QString filledAmount;
        // Types the same amount, method and reference as the draft, so it counts as unchanged. The
        // amount found on opening is noted before it is overwritten.
        answerNextPayment("1500.5", 1, "UTR 4411", [&filledAmount](QDialog& dialog) {
            filledAmount = dialog.findChild<QLineEdit*>("payment_amount_field")->text();
        });
        screen->findChild<QPushButton*>("record_payment_fab")->click();
        QTRY_COMPARE(shop.bar(), "This payment was already recorded");
        QCOMPARE(filledAmount, "1500.5");
        QCOMPARE(sentText(shop.server.requestsTo("POST", paymentsPath)[0], "idempotency_key"), key);
        QTRY_VERIFY(shop.server.countOf("GET", suppliersPath + "/s1") >= 1);  // reloaded
        QVERIFY(!screen->keptPayment());

        // A new payment has a key of its own and reports its amount.
        shop.server.clearRequests();
        shop.server.on("POST", paymentsPath, FakeReply::json(201, {{"payment_id", "p-2"}, {"duplicate", false}}));
        // A reference of blanks is left out of the body and not sent as empty text, as the check
        // on contains() shows.
        answerNextPayment("250", 0, "   ");
        screen->findChild<QPushButton*>("record_payment_fab")->click();
        QTRY_COMPARE(shop.bar(), "Payment of ₹250.00 recorded");
        const RecordedRequest second = shop.server.requestsTo("POST", paymentsPath)[0];
        // The key of the earlier payment went with its success, so this one must not be taken by
        // the server for a repeat.
        QVERIFY(sentText(second, "idempotency_key") != key);
        QVERIFY(!second.json().contains("reference"));
        QCOMPARE(sentText(second, "method"), "CASH");
    }

    void aChangedOrCancelledDraftLosesItsKey()
    {
        Shop shop;
        auto* screen = shop.openDetail();
        shop.server.on("POST", paymentsPath, FakeReply::error(503, "UNAVAILABLE", "Busy", true));
        auto* record = screen->findChild<QPushButton*>("record_payment_fab");

        answerNextPayment("100", 0, "");
        record->click();
        QTRY_COMPARE(shop.server.countOf("POST", paymentsPath), 1);
        // Waits for the failure to reach the bar, so that the first attempt is over before the
        // next dialog is opened.
        QTRY_COMPARE(shop.bar(), "Busy");
        // The amount moves from 100 to 101, which makes it another payment: under the old key the
        // server could take it for a repeat of the first.
        answerNextPayment("101", 0, "");
        record->click();
        QTRY_COMPARE(shop.server.countOf("POST", paymentsPath), 2);
        QTRY_VERIFY(screen->keptPayment());

        // Cancelling the refilled dialog gives the draft up: the next dialog is empty, the key new.
        DialogAnswerer::clickNext("Cancel");
        record->click();
        QTRY_VERIFY(!screen->keptPayment());
        // The starting text tells a dialog that never opened from one that opened with an empty
        // amount.
        QString filledAmount = "<not asked>";
        // The same 101 as in the cancelled draft is entered again, so a new key here can come just
        // from the cancelling and not from a change.
        answerNextPayment("101", 0, "", [&filledAmount](QDialog& dialog) {
            filledAmount = dialog.findChild<QLineEdit*>("payment_amount_field")->text();
        });
        record->click();
        QTRY_COMPARE(shop.server.countOf("POST", paymentsPath), 3);
        QCOMPARE(filledAmount, "");
        const QList<RecordedRequest> posts = shop.server.requestsTo("POST", paymentsPath);
        QStringList keys;
        for (const RecordedRequest& post : posts)
            keys.append(sentText(post, "idempotency_key"));
        // Three requests must leave three keys after the duplicates are removed; one shared key
        // would leave two.
        keys.removeDuplicates();
        QCOMPARE(keys.size(), 3);
    }

    void aSecondPaymentIsRefusedWhileOneIsUnderWay()
    {
        Shop shop;
        auto* screen = shop.openDetail();
        FakeReply held = FakeReply::ok({{"payment_id", "p-1"}, {"duplicate", false}});
        // The reply stays back until releaseHeld(), which leaves the payment under way while the
        // screen is closed and opened again.
        held.hold = true;
        shop.server.on("POST", paymentsPath, held);
        auto* record = screen->findChild<QPushButton*>("record_payment_fab");
        answerNextPayment("100", 0, "");
        record->click();
        QTRY_COMPARE(shop.server.countOf("POST", paymentsPath), 1);
        QVERIFY(!record->isEnabled());

        // Left and opened again, the screen still knows the payment is under way.
        shop.window.navigator().pop();
        screen = shop.push<SupplierDetailScreen>(QStringLiteral("s1"));
        QTRY_VERIFY(!screen->isLoading());
        // The button belongs to the new screen, so it has to be looked up again before it is
        // checked.
        record = screen->findChild<QPushButton*>("record_payment_fab");
        QVERIFY(!record->isEnabled());
        record->click();  // a disabled button does nothing, and no dialog opens
        QCOMPARE(DialogAnswerer::pendingAnswers(), 0);

        shop.server.releaseHeld();
        // The reply to a payment begun on the closed screen must free the button of the one now
        // open.
        QTRY_VERIFY(record->isEnabled());
        QCOMPARE(shop.server.countOf("POST", paymentsPath), 1);
        QVERIFY(!screen->keptPayment());
    }

    void signingOutClearsThePendingWrites()
    {
        Shop shop;
        auto* screen = shop.openDetail();
        shop.server.on("POST", paymentsPath, FakeReply::error(503, "UNAVAILABLE", "Busy", true));
        answerNextPayment("100", 0, "");
        screen->findChild<QPushButton*>("record_payment_fab")->click();
        QTRY_VERIFY(screen->keptPayment());
        // Read from the session itself, to show that the failed payment is kept there and not in
        // the screen.
        QVERIFY(!(*shop.services)->authSession().pendingWrites().isEmpty());

        // Gives a reply for this path, so that a write to it during logout does not go unanswered.
        shop.server.on("PUT", "/api/v1/devices/fcm-token", FakeReply::ok(Json::object()));
        runTask((*shop.services)->authSession().logout());
        QVERIFY((*shop.services)->authSession().pendingWrites().isEmpty());
        // The screen is still open and must see the draft gone, so that it cannot be offered to
        // whoever signs in next.
        QVERIFY(!screen->keptPayment());
    }

    void aPaymentIsReportedWhenTheReloadCannotBeRead()
    {
        Shop shop;
        auto* screen = shop.openDetail();
        shop.server.on("POST", paymentsPath, FakeReply::json(201, {{"payment_id", "p-2"}, {"duplicate", false}}));
        // The ledger's entries are text where an array belongs, so the reload after the payment is
        // answered but cannot be read.
        shop.server.on("GET", suppliersPath + "/s1/ledger", FakeReply::ok({{"entries", "none"}}));
        shop.server.clearRequests();
        answerNextPayment("250", 0, "");
        screen->findChild<QPushButton*>("record_payment_fab")->click();
        QTRY_VERIFY(!screen->isLoading() && shop.server.countOf("GET", suppliersPath + "/s1/ledger") >= 1);
        QTRY_COMPARE(shop.bar(), "Payment of ₹250.00 recorded");
        // A late message from the failed reload could still replace the report, so the bar is
        // checked again after a short wait.
        QTest::qWait(50);
        QCOMPARE(shop.bar(), "Payment of ₹250.00 recorded");
        QVERIFY(!screen->keptPayment());
    }

    // The report stays in the window's message bar once its screen has gone, and the window then
    // closes cleanly: the report's text is owned once, however the statement that made it was built.
    void aPaymentReportOutlivesItsScreen()
    {
        {
            // The inner block ends the life of the shop, and with it the window, while the test is
            // still running.
            Shop shop;
            auto* screen = shop.openDetail();
            shop.server.on("POST", paymentsPath, FakeReply::json(201, {{"payment_id", "p-3"}, {"duplicate", false}}));
            answerNextPayment("2000", 0, "");
            screen->findChild<QPushButton*>("record_payment_fab")->click();
            QTRY_COMPARE(shop.bar(), "Payment of ₹2,000.00 recorded");
            QTRY_VERIFY(!screen->isLoading());
            shop.window.navigator().pop();
            // Objects given to deleteLater() go when the event loop gets to them. Sending those
            // events now makes sure the screen's are handled before the bar is read.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCOMPARE(shop.bar(), "Payment of ₹2,000.00 recorded");
            shop.window.window().grab();  // paints the bar with the report
        }
        // Handles deletions still queued from closing the window, so that a fault in them shows in
        // this test and not in a later one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void paymentAmountsAreChecked_data()
    {
        QTest::addColumn<QString>("typed");
        // The amount is the plain text of the parsed value, which is why " 250 " gives 250 and 1e3
        // gives 1000.
        QTest::addColumn<QString>("amount");  // empty: refused
        // A thousands separator is refused and not read as 1500 or cut to 1. The empty text needs
        // a row name of its own, which the next line supplies.
        for (const char* bad : {"", "0", "-5", "abc", "1,500", "0.00"})
            QTest::newRow(bad[0] ? bad : "empty") << bad << "";
        QTest::newRow("cent") << "0.01" << "0.01";
        QTest::newRow("spaces") << " 250 " << "250";
        QTest::newRow("exponent") << "1e3" << "1000";
    }
    void paymentAmountsAreChecked()
    {
        QFETCH(QString, typed);
        QFETCH(QString, amount);
        MoneyEntryDialog dialog(nullptr, paymentDialogLook(), std::nullopt);
        dialog.findChild<QLineEdit*>("payment_amount_field")->setText(typed);
        dialog.show();
        dialog.findChild<QPushButton*>("payment_submit_button")->click();
        // A refusal keeps the dialog open with its error, so the user can correct the amount in
        // place.
        if (amount.isEmpty()) {
            QVERIFY(dialog.isVisible());
            QCOMPARE(dialog.errorText(), "Enter a valid amount greater than zero");
        } else {
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QCOMPARE(dialog.answer().amount.toPlainString(), amount);
            // The method was not touched, so CASH is what the dialog starts with.
            QCOMPARE(dialog.answer().method, "CASH");
        }
    }
};

// Supplies main() with an application object, which the widgets need, and the moc include below
// brings in the code for the Q_OBJECT class defined here.
QTEST_MAIN(SupplierScreensTest)
#include "test_supplier_screens.moc"
