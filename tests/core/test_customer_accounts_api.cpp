/*
 * Checks the exact JSON that the receipt and store settings calls send, and which replies they
 * accept, against the server and client that the base class provides. Each test registers a reply,
 * runs one call through runTask, and compares the recorded request or the object read back. Bodies
 * are mostly compared as bytes, so key order, omitted keys and nulls count. Reply tests change one
 * key of a valid object at a time, which ties a ReadError to that key.
 */
#include "core/api/api_client.h"
#include "core/api/api_error.h"
#include "core/json/read_error.h"
#include "fake_api_server.h"
#include "features/customers/receipt_api.h"
#include "logged_in_api_test.h"
#include "run_task.h"
#include "shared/store/store_settings_api.h"

#include <QTimeZone>
#include <QtTest>

#include <memory>

namespace trovel::test {

namespace {

const QString receiptsPath = QStringLiteral("/api/v1/payments/receipts");
const QString profilePath = QStringLiteral("/api/v1/settings/store-profile");
const QString prefsPath = QStringLiteral("/api/v1/settings/notification-prefs");

Decimal dec(const char* text) { return Decimal::parse(std::string_view(text)).value(); }

// The five keys a profile cannot do without. Tests of one missing or null key start from this, so
// that nothing else in the reply is at fault.
Json requiredProfileKeys()
{
    return {{"legal_name", "Sri Murugan Feeds & Agencies"},
            {"address_line1", "14, Perundurai Road"},
            {"city", "Erode"},
            {"state_code", "33"},
            {"invoice_prefix", "SMF"}};
}

// The id contains a slash, so that reading it back also tests how the path is encoded.
Json payment()
{
    return {{"payment_id", "pay/1"},        {"amount", "500.50"},
            {"method", "UPI"},              {"reference", "UTR 4411"},
            {"received_at", "2025-03-04T20:00:00Z"}, {"created_by_name", "Priya Ramesh"}};
}

// True for a ReadError alone. Any other exception, such as one for an HTTP error, passes through
// and fails the calling test instead of counting as unreadable.
template <class T>
bool readFails(QCoro::Task<T>&& task)
{
    try {
        runTask(std::move(task));
    } catch (const ReadError&) {
        return true;
    }
    return false;
}

}  // namespace

class CustomerAccountsApiTest : public LoggedInApiTest {
    Q_OBJECT

private Q_SLOTS:
    void receiptBodyCarriesTheKeyAndThePlainAmount_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("reference");
        QTest::addColumn<QByteArray>("body");
        // The amount is written without trailing zeros, so "1500.50" goes out as "1500.5" and
        // "200.00" as "200".
        QTest::newRow("trailing zeros dropped, reference sent")
            << "1500.50" << "UTR 99"
            << QByteArray(R"({"customer_id":"c-1","amount":"1500.5","method":"BANK","reference":"UTR 99",)"
                          R"("idempotency_key":"key-1"})");
        // An empty reference leaves its key out of the body altogether; it is sent neither as ""
        // nor as null.
        QTest::newRow("whole amount, no reference key")
            << "200.00" << ""
            << QByteArray(R"({"customer_id":"c-1","amount":"200","method":"BANK","idempotency_key":"key-1"})");
        // Amounts travel as JSON text, so all nine decimals arrive unrounded.
        QTest::newRow("many decimals kept exactly")
            << "0.123456789" << ""
            << QByteArray(R"({"customer_id":"c-1","amount":"0.123456789","method":"BANK","idempotency_key":"key-1"})");
    }
    void receiptBodyCarriesTheKeyAndThePlainAmount()
    {
        QFETCH(QString, amount);
        QFETCH(QString, reference);
        QFETCH(QByteArray, body);
        m_server->on("POST", receiptsPath, FakeReply::ok({{"payment_id", "pay-1"}}));
        const ReceiptDraft draft{QStringLiteral("c-1"), dec(amount.toLatin1().constData()), QStringLiteral("BANK"),
                                 reference};
        const RecordReceiptResult result = runTask(ReceiptApi(*m_api).recordReceipt(draft, QStringLiteral("key-1")));
        QCOMPARE(result.paymentId, QStringLiteral("pay-1"));
        QVERIFY(!result.duplicate);
        // value(0) gives an empty request if none was recorded, so the comparison fails where
        // at(0) would stop the program.
        QCOMPARE(m_server->requestsTo("POST", receiptsPath).value(0).body, body);
    }

    // Replies are raw bytes because one row needs a body with nothing in it, which a JSON object
    // cannot express.
    void receiptReplyReadsTheDuplicateFlag_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("duplicate");
        QTest::addColumn<bool>("readable");
        QTest::newRow("true") << QByteArray(R"({"payment_id":"p","duplicate":true})") << true << true;
        QTest::newRow("null") << QByteArray(R"({"payment_id":"p","duplicate":null})") << false << true;
        QTest::newRow("absent") << QByteArray(R"({"payment_id":"p"})") << false << true;
        // The payment id is required while the duplicate flag is optional: absent and null both
        // read as false.
        QTest::newRow("no payment id") << QByteArray(R"({"duplicate":false})") << false << false;
        QTest::newRow("empty body") << QByteArray() << false << false;
    }
    void receiptReplyReadsTheDuplicateFlag()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, duplicate);
        QFETCH(bool, readable);
        m_server->on("POST", receiptsPath, FakeReply::raw(200, reply, "application/json"));
        const ReceiptDraft draft{QStringLiteral("c-1"), dec("1"), QStringLiteral("CASH"), {}};
        try {
            const auto result = runTask(ReceiptApi(*m_api).recordReceipt(draft, QStringLiteral("k")));
            // Both ways out are checked: a reply that reads although it should not fails here, and
            // an unexpected ReadError fails in the handler.
            QVERIFY(readable);
            QCOMPARE(result.duplicate, duplicate);
        } catch (const ReadError&) {
            QVERIFY(!readable);
        }
    }

    void paymentIsReadBackWithItsIdEncoded()
    {
        // The slash must go out as %2F. Sent as it is, "pay/1" would be two path segments and
        // would not match this route.
        m_server->on("GET", QStringLiteral("/api/v1/payments/pay%2F1"), FakeReply::ok(payment()));
        const ManualPaymentDetail read = runTask(ReceiptApi(*m_api).getPayment(QStringLiteral("pay/1")));
        QCOMPARE(read.paymentId, QStringLiteral("pay/1"));
        // Compared as decimals, so the "500.50" of the reply equals 500.5.
        QCOMPARE(read.amount, dec("500.5"));
        QCOMPARE(read.method, QStringLiteral("UPI"));
        QCOMPARE(read.reference, std::optional<QString>(QStringLiteral("UTR 4411")));
        // Compared in UTC, so the result does not depend on the time zone of the machine.
        QCOMPARE(read.receivedAt.toUTC(), QDateTime(QDate(2025, 3, 4), QTime(20, 0), QTimeZone::utc()));
        QCOMPARE(read.createdByName, std::optional<QString>(QStringLiteral("Priya Ramesh")));
    }

    void paymentFieldsEdgeCases_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("value");  // JSON, or empty to drop the key
        QTest::addColumn<bool>("readable");
        // A reference of spaces counts as none, so a reader of the payment need not test for blank
        // text.
        QTest::newRow("blank reference is none") << "reference" << QByteArray(R"("   ")") << true;
        QTest::newRow("no created-by name") << "created_by_name" << QByteArray() << true;
        QTest::newRow("received_at that does not parse") << "received_at" << QByteArray(R"("yesterday")") << false;
        // The amount must be text; a JSON number is refused even though its value would be the
        // same.
        QTest::newRow("amount as a JSON number") << "amount" << QByteArray("500.5") << false;
        QTest::newRow("no method") << "method" << QByteArray() << false;
    }
    void paymentFieldsEdgeCases()
    {
        QFETCH(QString, key);
        QFETCH(QByteArray, value);
        QFETCH(bool, readable);
        // Starts from a complete payment and drops or replaces one key. Empty bytes mean "drop",
        // which cannot be confused with a value, as no valid JSON is empty.
        Json reply = payment();
        if (value.isEmpty())
            reply.erase(key.toStdString());
        else
            reply[key.toStdString()] = Json::parse(value.toStdString());
        m_server->on("GET", QStringLiteral("/api/v1/payments/p-1"), FakeReply::ok(reply));
        if (!readable) {
            QVERIFY(readFails(ReceiptApi(*m_api).getPayment(QStringLiteral("p-1"))));
            return;
        }
        const ManualPaymentDetail read = runTask(ReceiptApi(*m_api).getPayment(QStringLiteral("p-1")));
        // Two rows are readable, one for reference and one for created_by_name, so the else branch
        // stands for the latter. A new readable row with another key needs its own check here.
        if (key == QLatin1String("reference"))
            QVERIFY(!read.reference);
        else
            QVERIFY(!read.createdByName);
    }

    void paymentErrorsPassThrough()
    {
        m_server->on("GET", QStringLiteral("/api/v1/payments/p-1"),
                     FakeReply::error(404, QStringLiteral("NOT_FOUND"), QStringLiteral("Payment not found")));
        try {
            runTask(ReceiptApi(*m_api).getPayment(QStringLiteral("p-1")));
            // Without this the test would pass if the call threw nothing.
            QFAIL("no error");
        } catch (const ApiError& error) {
            QCOMPARE(error.message(), QStringLiteral("Payment not found"));
            QCOMPARE(error.statusCode(), 404);
        }
    }

    void profileWithOnlyRequiredKeysWritesEveryKeyBack()
    {
        m_server->on("GET", profilePath, FakeReply::ok(requiredProfileKeys()));
        const StoreProfile profile = runTask(StoreSettingsApi(*m_api).getStoreProfile());
        QVERIFY(!profile.tradeName && !profile.logoDataUri && !profile.receiptFooter);
        // All 16 keys are written in a fixed order: the five required ones with their values and
        // the other eleven as null, not left out.
        QCOMPARE(QByteArray::fromStdString(profile.toJson().dump()),
                 QByteArray(R"({"legal_name":"Sri Murugan Feeds & Agencies","trade_name":null,"gstin":null,)"
                            R"("fssai_license_no":null,"phone":null,"email":null,"address_line1":"14, Perundurai Road",)"
                            R"("address_line2":null,"city":"Erode","district":null,"state_code":"33",)"
                            R"("postal_code":null,"invoice_prefix":"SMF","receipt_header":null,)"
                            R"("receipt_footer":null,"logo_data_uri":null})"));
    }

    // The update replaces the whole profile, and the result comes from the reply, not from what
    // was sent.
    void profileUpdateSendsTheWholeProfileAndReadsTheStoredOne()
    {
        Json stored = requiredProfileKeys();
        // The reply differs from the sent profile on purpose: it has a trade name that was not
        // sent and no receipt footer.
        stored["legal_name"] = "";
        stored["trade_name"] = "Sri Murugan Feeds";
        m_server->on("PUT", profilePath, FakeReply::ok(stored));
        StoreProfile profile = StoreProfile::fromJson(requiredProfileKeys());
        profile.legalName.clear();
        profile.receiptFooter = QStringLiteral("Thank you");
        const StoreProfile read = runTask(StoreSettingsApi(*m_api).updateStoreProfile(profile));
        const Json sent = m_server->requestsTo("PUT", profilePath).value(0).json();
        // Five required and eleven optional keys. A profile that sent only the two edited fields
        // would fail here.
        QCOMPARE(sent.size(), std::size_t(16));
        QCOMPARE(sent.at("legal_name"), Json(""));  // empty text stays text
        QCOMPARE(sent.at("receipt_footer"), Json("Thank you"));
        QCOMPARE(read.legalName, QString());
        QCOMPARE(read.tradeName, std::optional<QString>(QStringLiteral("Sri Murugan Feeds")));
    }

    void profileReadingRules_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("value");  // JSON, or empty to drop the key
        QTest::addColumn<bool>("readable");
        QTest::newRow("optional null") << "gstin" << QByteArray("null") << true;
        // Required means present and text, not filled in: "" is accepted for city, while an absent
        // or null key is a read failure.
        QTest::newRow("required empty text") << "city" << QByteArray(R"("")") << true;
        QTest::newRow("required absent") << "legal_name" << QByteArray() << false;
        QTest::newRow("required null") << "state_code" << QByteArray("null") << false;
        // An optional key may be absent or null, but a value of another type is still refused.
        QTest::newRow("optional not text") << "phone" << QByteArray("42") << false;
    }
    void profileReadingRules()
    {
        QFETCH(QString, key);
        QFETCH(QByteArray, value);
        QFETCH(bool, readable);
        Json reply = requiredProfileKeys();
        if (value.isEmpty())
            reply.erase(key.toStdString());
        else
            reply[key.toStdString()] = Json::parse(value.toStdString());
        m_server->on("GET", profilePath, FakeReply::ok(reply));
        QCOMPARE(!readFails(StoreSettingsApi(*m_api).getStoreProfile()), readable);
    }

    // A profile has required keys, so an empty body cannot be read, whereas for the preferences
    // below an empty body is the same as an empty object.
    void emptyProfileReplyIsAReadFailure()
    {
        m_server->on("GET", profilePath, FakeReply::raw(200, {}, "application/json"));
        QVERIFY(readFails(StoreSettingsApi(*m_api).getStoreProfile()));
    }

    void preferencesDefaults_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<bool>("readable");
        // Each switch is on by default except notify_sale_completed. The rows for an empty object,
        // an empty body and nulls must all give this same text.
        const QByteArray defaults = R"({"notify_sale_completed":false,"notify_credit_sale":true,)"
                                    R"("notify_credit_limit_breach":true,"notify_low_stock":true,)"
                                    R"("notify_out_of_stock":true,"notify_payment_overdue":true})";
        QTest::newRow("empty object") << QByteArray("{}") << defaults << true;
        QTest::newRow("empty body") << QByteArray() << defaults << true;
        QTest::newRow("nulls take defaults")
            << QByteArray(R"({"notify_sale_completed":null,"notify_low_stock":null})") << defaults << true;
        QTest::newRow("given values kept")
            << QByteArray(R"({"notify_sale_completed":true,"notify_payment_overdue":false})")
            << QByteArray(R"({"notify_sale_completed":true,"notify_credit_sale":true,)"
                          R"("notify_credit_limit_breach":true,"notify_low_stock":true,)"
                          R"("notify_out_of_stock":true,"notify_payment_overdue":false})")
            << true;
        // No written text is expected here; the test returns before comparing it.
        QTest::newRow("text is no boolean") << QByteArray(R"({"notify_low_stock":"yes"})") << QByteArray() << false;
    }
    void preferencesDefaults()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QByteArray, written);
        QFETCH(bool, readable);
        m_server->on("GET", prefsPath, FakeReply::raw(200, reply, "application/json"));
        if (!readable) {
            QVERIFY(readFails(StoreSettingsApi(*m_api).getNotificationPrefs()));
            return;
        }
        const NotificationPrefs prefs = runTask(StoreSettingsApi(*m_api).getNotificationPrefs());
        QCOMPARE(QByteArray::fromStdString(prefs.toJson().dump()), written);
    }

    void copyWithChangesOnlyTheGivenSwitch()
    {
        // saleCompleted is the one switch that is off by default, so setting it turns them all on.
        NotificationPrefs allOn;
        allOn.saleCompleted = true;
        // A field of Changes left unset means "keep". Setting lowStock to false is therefore a
        // change, and an empty Changes gives an equal copy.
        NotificationPrefs::Changes lowStockOff;
        lowStockOff.lowStock = false;
        const NotificationPrefs changed = allOn.copyWith(lowStockOff);
        NotificationPrefs expected = allOn;
        expected.lowStock = false;
        QVERIFY(changed == expected);
        QVERIFY(allOn.copyWith({}) == allOn);
    }

    void preferencesUpdateSendsAndReadsBack()
    {
        // The reply names one switch only. saleCompleted was sent as true but is absent here, so
        // it must read as its default, false, which shows that the result is built from the reply.
        m_server->on("PUT", prefsPath, FakeReply::ok({{"notify_out_of_stock", false}}));
        NotificationPrefs::Changes saleCompletedOn;
        saleCompletedOn.saleCompleted = true;
        const NotificationPrefs sent = NotificationPrefs().copyWith(saleCompletedOn);
        const NotificationPrefs read = runTask(StoreSettingsApi(*m_api).updateNotificationPrefs(sent));
        QCOMPARE(m_server->requestsTo("PUT", prefsPath).value(0).json(), sent.toJson());
        QVERIFY(!read.outOfStock && !read.saleCompleted);
    }
};

}  // namespace trovel::test

// The class is in a namespace, so its full name is given here. No display is needed, as the tests
// run under a QCoreApplication.
QTEST_GUILESS_MAIN(trovel::test::CustomerAccountsApiTest)
#include "test_customer_accounts_api.moc"
