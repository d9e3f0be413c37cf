// What staff may type or paste into the shared money entry of a form dialog and into a search
// field: every text is refused with the form's message, or read exactly; none crashes, and a
// refused amount sends nothing.
#include "core/decimal.h"
#include "core/session/secure_storage.h"
#include "core/ui/navigator.h"
#include "fake_api_server.h"
#include "features/supplier/record_payment_dialog.h"
#include "run_task.h"
#include "shared/customers/customer_picker_screen.h"
#include "test_app.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QUrlQuery>

#include <optional>

namespace trovel {

namespace {

const QString customersPath = QStringLiteral("/api/v1/customers");

// The texts of the table, each with what an amount field makes of it (none: refused).
struct TypedText {
    const char* name;
    QString text;
    std::optional<QString> amount;
};

std::vector<TypedText> typedTexts()
{
    return {
        {"exponent beyond any double", QStringLiteral("1e400"), QStringLiteral("1") + QString(400, QLatin1Char('0'))},
        {"Indian grouping", QStringLiteral("12,34,567.8"), std::nullopt},
        {"Devanagari digits", QStringLiteral("१२३"), std::nullopt},
        {"Tamil digits", QStringLiteral("௧௨௩"), std::nullopt},
        {"leading plus", QStringLiteral("+250.50"), QStringLiteral("250.5")},
        {"ten thousand digits", QString(10000, QLatin1Char('9')), QString(10000, QLatin1Char('9'))},
        {"emoji", QStringLiteral("50\U0001F600"), std::nullopt},
        {"right-to-left mark", QStringLiteral("\u200F75"), std::nullopt},
        {"only spaces", QStringLiteral("     "), std::nullopt},
    };
}

}  // namespace

class TypedInputTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void moneyEntryRefusesOrReadsExactly_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<QString>>("amount");
        for (const TypedText& typed : typedTexts())
            QTest::newRow(typed.name) << typed.text << typed.amount;
    }
    void moneyEntryRefusesOrReadsExactly()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<QString>, amount);
        QWidget parent;
        auto* dialog = new MoneyEntryDialog(&parent, paymentDialogLook(), std::nullopt);
        dialog->findChild<QLineEdit*>(QStringLiteral("payment_amount_field"))->setText(text);
        dialog->submitButton()->click();
        if (amount) {
            QVERIFY(dialog->errorText().isEmpty());
            QCOMPARE(dialog->result(), int(QDialog::Accepted));
            QCOMPARE(dialog->answer().amount.toPlainString(), *amount);
        } else {
            QCOMPARE(dialog->errorText(), QStringLiteral("Enter a valid amount greater than zero"));
            QCOMPARE(dialog->result(), int(QDialog::Rejected));  // still open: nothing to send
        }
    }

    // The search sends the text as typed, encoded, whatever it holds.
    void searchFieldSendsWhatWasTyped_data()
    {
        QTest::addColumn<QString>("text");
        for (const TypedText& typed : typedTexts())
            QTest::newRow(typed.name) << typed.text;
    }
    void searchFieldSendsWhatWasTyped()
    {
        QFETCH(QString, text);
        test::FakeApiServer server;
        server.listen();
        server.on("GET", customersPath, test::FakeReply::ok({{"customers", Json::array()}}));
        test::TestServices services(server.baseUrl());
        services.holdSession(QStringLiteral("access-1"));
        test::TestWindow window;
        window.navigator().push(new QWidget);
        auto* screen = new CustomerPickerScreen(*services);
        auto chosen = window.navigator().pushFor<CustomerSummary>(screen);
        QVERIFY(server.waitForRequests(1, 5000));
        server.clearRequests();

        screen->findChild<QLineEdit*>(QStringLiteral("customer_search_field"))->setText(text);
        QVERIFY(server.waitForRequests(1, 5000));
        const QList<test::RecordedRequest> sent = server.requestsTo("GET", customersPath);
        QCOMPARE(sent.size(), 1);
        // Form encoding: "+" is a space, a typed plus travels as %2B.
        QString q = QUrlQuery(sent.front().query).queryItemValue(QStringLiteral("q"), QUrl::FullyEncoded);
        QCOMPARE(QUrl::fromPercentEncoding(q.replace(QLatin1Char('+'), QLatin1Char(' ')).toUtf8()), text);
        window.navigator().pushAndRemoveAll(new QWidget);
        QVERIFY(!test::runTask(std::move(chosen)));
    }
};

}  // namespace trovel

QTEST_MAIN(trovel::TypedInputTest)
#include "test_typed_input.moc"
