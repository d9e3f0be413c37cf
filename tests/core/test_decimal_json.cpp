/*
 * Pins down how Decimal parses, rounds, calculates and compares, and what the JSON readers return
 * or report for good and bad input. Most cases are table rows: a _data slot fills them and the
 * slot of the same name runs once per row. The reader rows wrap differently typed readers in one
 * Reader signature that yields text, so values and error messages go through the same comparison
 * in reader(). The time zone set in initTestCase holds for the whole process, and the expected
 * results for date-times without a zone depend on it.
 */
#include "core/decimal.h"
#include "core/json/json.h"
#include "core/json/json_read.h"

#include <QTest>

#include <ctime>
#include <functional>

using namespace trovel;

namespace {

// qFatal aborts the whole run and prints the text, so a typo in test data cannot be taken for a
// failing Decimal operation.
Decimal dec(const char* text)
{
    const std::optional<Decimal> value = Decimal::parse(std::string_view(text));
    if (!value)
        qFatal("test decimal does not parse: %s", text);
    return *value;
}

// What a reader made of one value: its text, or the ReadError message prefixed with "error: ".
using Reader = std::function<QString(const Json&)>;

// Turns a reader's result into the text used in the expected column. Decimals lose trailing zeros,
// so "1180.50" shows as 1180.5, and date-times are converted to UTC with milliseconds, which hides
// the time spec they are held in.
template <class T>
QString shown(const std::optional<T>& value)
{
    if (!value)
        return QStringLiteral("none");
    // The branches need if constexpr, because each one compiles only for its own type; what is
    // left over goes to QString::number.
    if constexpr (std::is_same_v<T, QString>)
        return *value;
    else if constexpr (std::is_same_v<T, Decimal>)
        return value->toPlainString();
    else if constexpr (std::is_same_v<T, QDateTime>)
        return value->toUTC().toString(Qt::ISODateWithMs);
    else if constexpr (std::is_same_v<T, QDate>)
        return value->toString(Qt::ISODate);
    else if constexpr (std::is_same_v<T, bool>)
        return *value ? QStringLiteral("true") : QStringLiteral("false");
    else
        return QString::number(*value);
}

// Wraps a plain value for the overload above. An optional argument matches both templates, but the
// overload above is more specialized and wins, so this one does not call itself.
template <class T>
QString shown(const T& value)
{
    return shown(std::optional<T>(value));
}

}  // namespace

// Needed for addColumn<Reader> and QFETCH to store the function in the data table.
Q_DECLARE_METATYPE(Reader)

class TestDecimalJson : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this slot before the first test, so the time zone is in place for all the
    // rows.
    void initTestCase();
    void parse_data();
    void parse();
    void fixed_data();
    void fixed();
    void arithmetic();
    void comparison();
    void int64Constructor();
    void jsonBytes();
    void reader_data();
    void reader();
    void dateTimeIsHeldAsParsed();
    void statedDateTimeKeepsItsOwnDate();
    void readErrorNamesKeyNotValue();
};

void TestDecimalJson::initTestCase()
{
    // West of UTC, where midnight UTC is still the day before: a date must not move.
    qputenv("TZ", "America/Los_Angeles");
    // Makes the C library take up the new TZ value, which it may otherwise not notice if it has
    // already read the zone.
    tzset();
}

void TestDecimalJson::parse_data()
{
    // An empty plain column marks a text that must be rejected, so no accepted row can expect an
    // empty result.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("plain");  // empty: does not read

    QTest::newRow("integer") << "42" << "42";
    QTest::newRow("trailing zeros") << "12.500" << "12.5";
    QTest::newRow("all fraction zeros") << "7.000" << "7";
    QTest::newRow("leading point") << ".5" << "0.5";
    QTest::newRow("negative fraction") << "-0.25" << "-0.25";
    QTest::newRow("plus sign") << "+3.10" << "3.1";
    QTest::newRow("leading zeros") << "007.50" << "7.5";
    QTest::newRow("zero") << "0" << "0";
    // Zero has no sign: the minus is dropped along with the fraction zeros.
    QTest::newRow("negative zero") << "-0.000" << "0";
    QTest::newRow("exponent") << "1e3" << "1000";
    QTest::newRow("upper exponent") << "2.5E+2" << "250";
    // The point moves five places to the left: 125 becomes 0.00125.
    QTest::newRow("negative exponent") << "125e-5" << "0.00125";
    QTest::newRow("exponent leading zeros") << "1e0003" << "1000";
    // 1e-1000 puts the 1 in the thousandth decimal place, so 999 zeros stand between the point and
    // the 1. An exponent of 1001 is among the rejected texts below.
    QTest::newRow("exponent at bound") << "1e-1000"
                                       << "0." + QString(999, QLatin1Char('0')) + "1";
    QTest::newRow("beyond 64 bits") << "-123456789012345678901234567890.123456789"
                                    << "-123456789012345678901234567890.123456789";

    // Blanks, grouping commas, hex and non-ASCII digits are refused, and so is a sign, point or
    // exponent without the digits it needs. "1." fails although ".5" is accepted above. The last
    // exponent does not fit in 64 bits and must be refused, not wrapped around into a small one.
    const char* rejected[] = {"", " 1", "1 ", "1,000", "+", "-", ".", "1.", "-.", "e3", "1e",
                              "1e+", "1e3.5", "0x10", "nan", "inf", "--1", "1-", "1.2.3", "١٢",
                              "1e1001", "1e-99999999999999999999"};
    for (const char* text : rejected)
        QTest::newRow(qPrintable(QStringLiteral("rejects '%1'").arg(QString::fromUtf8(text))))
            << QString::fromUtf8(text) << QString();
}

// Parses from a QString, while dec() passes a string_view, so both kinds of argument are
// exercised. The text is compared only if a value was read.
void TestDecimalJson::parse()
{
    QFETCH(QString, text);
    QFETCH(QString, plain);
    const std::optional<Decimal> value = Decimal::parse(text);
    QCOMPARE(value.has_value(), !plain.isEmpty());
    if (value)
        QCOMPARE(value->toPlainString(), plain);
}

void TestDecimalJson::fixed_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("fixed");

    // Halves round away from zero: 0.125 becomes 0.13 and -0.125 becomes -0.13. Rounding halves to
    // even would give 0.12 here, and 2 instead of 3 for 2.5 below.
    QTest::newRow("half up") << "0.125" << 2 << "0.13";
    QTest::newRow("half away, negative") << "-0.125" << 2 << "-0.13";
    // The dropped digits are judged together. Rounding one digit at a time would first carry
    // 0.1249999 up to 0.125 and then wrongly on to 0.13.
    QTest::newRow("below half") << "0.1249999" << 2 << "0.12";
    QTest::newRow("negative below half") << "-0.1249" << 2 << "-0.12";
    QTest::newRow("0 decimals half") << "2.5" << 0 << "3";
    QTest::newRow("0 decimals negative half") << "-2.5" << 0 << "-3";
    QTest::newRow("0 decimals below half") << "2.4999" << 0 << "2";
    QTest::newRow("pads integer") << "1" << 2 << "1.00";
    QTest::newRow("pads fraction") << "1180.5" << 2 << "1180.50";
    QTest::newRow("zero") << "0" << 2 << "0.00";
    // A negative value that rounds to zero must not print as -0.00.
    QTest::newRow("negative rounds to zero") << "-0.001" << 2 << "0.00";
    // The carry runs through both nines into the integer part, which gains a digit.
    QTest::newRow("carry into integer") << "9.995" << 2 << "10.00";
    QTest::newRow("negative carry") << "-99.5" << 0 << "-100";
    QTest::newRow("many decimals") << "0.5" << 6 << "0.500000";
    QTest::newRow("small value many decimals") << "0.000000125" << 8 << "0.00000013";
    // Far more digits than a double can hold, so a detour through floating point would show up
    // here.
    QTest::newRow("huge") << "123456789012345678901234.565" << 2 << "123456789012345678901234.57";
}

void TestDecimalJson::fixed()
{
    QFETCH(QString, text);
    QFETCH(int, decimals);
    QFETCH(QString, fixed);
    // Dereferenced without a check, so the texts in both columns must parse.
    const Decimal value = *Decimal::parse(text);
    QCOMPARE(value.toFixed(decimals), fixed);
    // Compared by value, so the padding zeros of "1.00" matter to toFixed() above but not to
    // rounded().
    QCOMPARE(value.rounded(decimals), *Decimal::parse(fixed));
}

void TestDecimalJson::arithmetic()
{
    // Exact in decimal, whereas the same sum in binary doubles is not equal to 0.3.
    QCOMPARE(dec("0.1") + dec("0.2"), dec("0.3"));
    QCOMPARE(dec("1180.00") - dec("1180"), Decimal());
    // The result must not keep the two decimals of its operand and print as 0.00.
    QCOMPARE((dec("1180.00") - dec("1180")).toPlainString(), QStringLiteral("0"));
    QCOMPARE(dec("0.1") - dec("0.25"), dec("-0.15"));
    QCOMPARE(dec("1.5") * dec("0.25"), dec("0.375"));
    QCOMPARE(dec("2.50") * dec("4"), Decimal(10));
    QCOMPARE((dec("2.50") * dec("4")).toPlainString(), QStringLiteral("10"));
    QCOMPARE(dec("-3") * dec("0.5"), dec("-1.5"));

    // (10^20 - 1) squared is 10^40 - 2 * 10^20 + 1, which gives the 40 digits expected below, with
    // no rounding and no 64-bit overflow.
    const Decimal big = dec("99999999999999999999");  // beyond 64 bits
    QCOMPARE((big + Decimal(1)).toPlainString(), QStringLiteral("100000000000000000000"));
    QCOMPARE((big * big).toPlainString(),
             QStringLiteral("9999999999999999999800000000000000000001"));

    // A default Decimal is zero, so it can start a sum. Ten additions of 0.1 reach exactly 1, with
    // no drift.
    Decimal total;
    for (int i = 0; i < 10; ++i)
        total += dec("0.1");
    QCOMPARE(total, Decimal(1));

    QCOMPARE(dec("-2.5").abs(), dec("2.5"));
    QCOMPARE(dec("2.5").negated(), dec("-2.5"));
    QCOMPARE(-dec("-2.5"), dec("2.5"));
    QCOMPARE(dec("-0.01").sign(), -1);
    QCOMPARE(dec("0.00").sign(), 0);
    QVERIFY(dec("-0").isZero());
    QCOMPARE(dec("0.01").sign(), 1);
}

void TestDecimalJson::comparison()
{
    QVERIFY(dec("1.10") == dec("1.1"));
    QVERIFY(dec("1e3") == Decimal(1000));
    QVERIFY(dec("-0") == Decimal());
    // Fraction digits count by their place: without aligning the decimals, 1.1 and 1.01 would be
    // compared as 11 and 101.
    QVERIFY(dec("1.1") != dec("1.01"));
    QVERIFY(dec("0.9") < dec("1"));
    QVERIFY(dec("-1") < dec("-0.5"));
    QVERIFY(dec("10") > dec("9.99999"));
    QVERIFY(dec("100000000000000000000") > dec("99999999999999999999.9"));
    // Values that differ only in trailing zeros are fully equal in the ordering too, which keeps
    // <=> in agreement with ==.
    QVERIFY((dec("2.50") <=> dec("2.5")) == std::strong_ordering::equal);
}

void TestDecimalJson::int64Constructor()
{
    // The magnitude of the smallest int64 is one more than the largest int64, so negating it in 64
    // bits would overflow.
    QCOMPARE(Decimal(std::numeric_limits<std::int64_t>::min()).toPlainString(),
             QStringLiteral("-9223372036854775808"));
    QCOMPARE(Decimal(std::numeric_limits<std::int64_t>::max()).toPlainString(),
             QStringLiteral("9223372036854775807"));
    QCOMPARE(Decimal(-250).toFixed(2), QStringLiteral("-250.00"));
}

void TestDecimalJson::jsonBytes()
{
    Json body;
    body["zeta"] = "₹ 1";
    body["alpha"] = 3;
    body["items"] = Json::array({1.5, nullptr});
    // Keys stay in the order they were added, with zeta before alpha. Non-ASCII text is written as
    // UTF-8 rather than as escapes, and no blanks are put between tokens.
    QCOMPARE(toJsonBytes(body), QByteArray(R"({"zeta":"₹ 1","alpha":3,"items":[1.5,null]})"));

    // The byte 0xff cannot occur in UTF-8. It is replaced by U+FFFD, the bytes ef bf bd, instead
    // of making the writer throw. The literals are split because b is a hex digit and would
    // otherwise be taken into the escape before it.
    const Json broken = {{"name", std::string("a\xff" "b")}};
    QCOMPARE(toJsonBytes(broken), QByteArray("{\"name\":\"a\xef\xbf\xbd" "b\"}"));
}

void TestDecimalJson::reader_data()
{
    QTest::addColumn<Reader>("read");
    QTest::addColumn<QString>("json");  // the object read, under key "k"
    QTest::addColumn<QString>("expected");

    // Both texts go through fromUtf8, so the rows can be written as plain literals.
    const auto row = [](const char* name, Reader read, const char* json, const char* expected) {
        QTest::newRow(name) << read << QString::fromUtf8(json) << QString::fromUtf8(expected);
    };
    const Reader string = [](const Json& o) { return requireString(o, "k"); };
    const Reader optString = [](const Json& o) { return shown(optionalString(o, "k")); };
    const Reader integer = [](const Json& o) { return shown(requireInt(o, "k")); };
    const Reader optInteger = [](const Json& o) { return shown(optionalInt(o, "k")); };
    const Reader boolean = [](const Json& o) { return shown(requireBool(o, "k")); };
    const Reader optBoolean = [](const Json& o) { return shown(optionalBool(o, "k")); };
    const Reader decimal = [](const Json& o) { return shown(requireDecimal(o, "k")); };
    const Reader optDecimal = [](const Json& o) { return shown(optionalDecimal(o, "k")); };
    const Reader dateTime = [](const Json& o) { return shown(requireDateTime(o, "k")); };
    const Reader optDateTime = [](const Json& o) { return shown(optionalDateTime(o, "k")); };
    const Reader date = [](const Json& o) { return shown(requireDate(o, "k")); };
    const Reader optDate = [](const Json& o) { return shown(optionalDate(o, "k")); };
    const Reader object = [](const Json& o) { return fromStd(requireObject(o, "k").dump()); };
    const Reader array = [](const Json& o) { return fromStd(requireArray(o, "k").dump()); };
    // An optional array comes back as a list, not as an optional, so an absent key shows as [] and
    // not as none.
    const Reader optArray = [](const Json& o) { return fromStd(optionalArray(o, "k").dump()); };
    const Reader stringList = [](const Json& o) { return optionalStringList(o, "k").join('|'); };
    // The check returns nothing; "ok" stands for not having thrown.
    const Reader stringOrNull = [](const Json& o) {
        checkStringOrNull(o, "k");
        return QStringLiteral("ok");
    };
    // Takes the value itself rather than a member of it, so "k" serves only as the name in the
    // error message.
    const Reader wholeObject = [](const Json& o) { return fromStd(asObject(o, "k").dump()); };

    const char* missing = R"(error: Reply key "k" is missing)";
    const char* notText = R"(error: Reply key "k" is not text)";
    const char* notInteger = R"(error: Reply key "k" is not an integer)";
    const char* notBool = R"(error: Reply key "k" is not true or false)";
    const char* notDecimal = R"(error: Reply key "k" is not a decimal)";
    const char* notDateTime = R"(error: Reply key "k" is not a date-time)";
    const char* notDate = R"(error: Reply key "k" is not a date)";
    const char* notObject = R"(error: Reply key "k" is not an object)";
    const char* notList = R"(error: Reply key "k" is not a list)";
    const char* notAnObjectInput =
        R"(error: Reply key "k" is read from a value that is not an object)";

    row("string", string, R"({"k":"abc"})", "abc");
    row("string empty", string, R"({"k":""})", "");
    row("string absent", string, R"({"other":"abc"})", missing);
    // For a required key, null counts as missing and not as a wrong type.
    row("string null", string, R"({"k":null})", missing);
    row("string number", string, R"({"k":12})", notText);
    row("optional string", optString, R"({"k":"abc"})", "abc");
    row("optional string absent", optString, R"({})", "none");
    row("optional string null", optString, R"({"k":null})", "none");
    // Optional covers only an absent key or null. A value of the wrong type is still an error.
    row("optional string bool", optString, R"({"k":false})", notText);

    row("int", integer, R"({"k":3})", "3");
    row("int negative", integer, R"({"k":-9223372036854775808})", "-9223372036854775808");
    row("int max", integer, R"({"k":9223372036854775807})", "9223372036854775807");
    // One past the int64 maximum is still an integer, so the message speaks of the range instead
    // of the type.
    row("int beyond int64", integer, R"({"k":9223372036854775808})",
        R"(error: Reply key "k" is not an integer in range)");
    row("int 3.0", integer, R"({"k":3.0})", notInteger);
    row("int text", integer, R"({"k":"3"})", notInteger);
    row("int absent", integer, R"({})", missing);
    row("optional int null", optInteger, R"({"k":null})", "none");
    row("optional int", optInteger, R"({"k":0})", "0");
    // A number written with an exponent is not an integer here, even though 1e2 equals 100.
    row("optional int 1e2", optInteger, R"({"k":1e2})", notInteger);

    row("bool", boolean, R"({"k":true})", "true");
    row("bool 1", boolean, R"({"k":1})", notBool);
    row("bool null", boolean, R"({"k":null})", missing);
    row("optional bool absent", optBoolean, R"({})", "none");
    row("optional bool text", optBoolean, R"({"k":"true"})", notBool);

    row("decimal", decimal, R"({"k":"1180.50"})", "1180.5");
    row("decimal exponent", decimal, R"({"k":"1e3"})", "1000");
    // Decimals are accepted only as text, so a JSON number fails even where its value would fit.
    row("decimal number", decimal, R"({"k":12.5})", notDecimal);
    row("decimal grouped", decimal, R"({"k":"1,000"})", notDecimal);
    row("decimal blank", decimal, R"({"k":" 1"})", notDecimal);
    row("decimal absent", decimal, R"({})", missing);
    row("optional decimal null", optDecimal, R"({"k":null})", "none");
    // An empty text is a present but unreadable value, unlike null in the row above.
    row("optional decimal empty", optDecimal, R"({"k":""})", notDecimal);

    row("date-time utc", dateTime, R"({"k":"2025-03-01T10:15:00Z"})", "2025-03-01T10:15:00.000Z");
    // 10:15 at +05:30 is 04:45 UTC, and of the six fraction digits the first three remain.
    row("date-time offset and fraction", dateTime, R"({"k":"2025-03-01T10:15:00.123456+05:30"})",
        "2025-03-01T04:45:00.123Z");
    row("date-time nanoseconds", dateTime, R"({"k":"2025-03-01T10:15:00.123456789Z"})",
        "2025-03-01T10:15:00.123Z");
    row("date-time lower-case separator and zone", dateTime, R"({"k":"2025-03-01t10:15:00z"})",
        "2025-03-01T10:15:00.000Z");
    // Without a zone the time is local. Los Angeles is eight hours behind UTC on this day, so
    // 10:15 becomes 18:15.
    row("date-time local", dateTime, R"({"k":"2025-03-01T10:15:00"})", "2025-03-01T18:15:00.000Z");
    row("date-time local with fraction", dateTime, R"({"k":"2025-03-01T10:15:00.5"})", "2025-03-01T18:15:00.500Z");
    // Seconds are required, and the separator may be T or t but not a blank.
    row("date-time without seconds", dateTime, R"({"k":"2025-03-01T10:15Z"})", notDateTime);
    row("date-time invalid day", dateTime, R"({"k":"2025-02-30T10:15:00Z"})", notDateTime);
    row("date-time date only", dateTime, R"({"k":"2025-03-01"})", notDateTime);
    row("date-time blank separator", dateTime, R"({"k":"2025-03-01 10:15:00Z"})", notDateTime);
    row("date-time garbage", dateTime, R"({"k":"yesterday"})", notDateTime);
    row("date-time number", dateTime, R"({"k":1740824100})", notDateTime);
    row("date-time null", dateTime, R"({"k":null})", missing);
    row("optional date-time absent", optDateTime, R"({})", "none");
    row("optional date-time bad", optDateTime, R"({"k":"2025-13-01T00:00:00Z"})", notDateTime);

    row("date", date, R"({"k":"2024-02-29"})", "2024-02-29");
    row("date not leap", date, R"({"k":"2025-02-29"})", notDate);
    row("date short fields", date, R"({"k":"2025-3-1"})", notDate);
    row("date of midnight UTC", date, R"({"k":"2026-12-14T00:00:00Z"})", "2026-12-14");
    // The date is taken as written, not converted. This moment is already the 15th in UTC, and the
    // one in the next row is still the 13th there, yet both must read as the 14th.
    row("date of a late evening west", date, R"({"k":"2026-12-14T23:30:00-08:00"})", "2026-12-14");
    row("date of an early morning east", date, R"({"k":"2026-12-14T00:10:00.250+05:30"})", "2026-12-14");
    row("date of a local date-time", date, R"({"k":"2026-12-14T10:00:00"})", "2026-12-14");
    // The time of day is not part of the result, but it still has to be valid.
    row("date with a bad time", date, R"({"k":"2026-12-14T25:00:00Z"})", notDate);
    row("date with a blank for T", date, R"({"k":"2026-12-14 10:00:00"})", notDate);
    row("date with a trailing text", date, R"({"k":"2026-12-14x"})", notDate);
    row("date number", date, R"({"k":20250301})", notDate);
    row("optional date null", optDate, R"({"k":null})", "none");
    row("optional date", optDate, R"({"k":"2025-12-31"})", "2025-12-31");

    row("object", object, R"({"k":{"a":1}})", R"({"a":1})");
    row("object list", object, R"({"k":[1]})", notObject);
    row("object absent", object, R"({})", missing);
    row("array", array, R"({"k":[1,"a"]})", R"([1,"a"])");
    row("array object", array, R"({"k":{}})", notList);
    row("array null", array, R"({"k":null})", missing);
    row("optional array absent", optArray, R"({})", "[]");
    row("optional array null", optArray, R"({"k":null})", "[]");
    row("optional array text", optArray, R"({"k":"a"})", notList);

    row("string list", stringList, R"({"k":["a","b"]})", "a|b");
    row("string list absent", stringList, R"({})", "");
    row("string list null", stringList, R"({"k":null})", "");
    row("string list not a list", stringList, R"({"k":"a"})", notList);
    // One wrong element fails the whole list; it is neither skipped nor converted to text.
    row("string list number element", stringList, R"({"k":["a",1]})",
        R"(error: Reply key "k" is not a list of texts)");

    row("string or null text", stringOrNull, R"({"k":"a"})", "ok");
    row("string or null null", stringOrNull, R"({"k":null})", "ok");
    row("string or null absent", stringOrNull, R"({})", "ok");
    row("string or null number", stringOrNull, R"({"k":1})", notText);

    row("as object", wholeObject, R"({"a":1})", R"({"a":1})");
    // The message says "value" instead of "key", since the input itself was judged.
    row("as object list", wholeObject, R"([{"a":1}])", R"(error: Reply value "k" is not an object)");

    // Input that is not an object is an error for optional readers too. They must not treat it as
    // an object whose key is absent and return none or an empty list.
    row("input list", string, R"([{"k":"a"}])", notAnObjectInput);
    row("input text", decimal, R"("1.5")", notAnObjectInput);
    row("input null", optString, R"(null)", notAnObjectInput);
    row("input number", stringList, R"(3)", notAnObjectInput);
    row("input list to optional array", optArray, R"([])", notAnObjectInput);
}

void TestDecimalJson::reader()
{
    QFETCH(Reader, read);
    QFETCH(QString, json);
    QFETCH(QString, expected);
    // Parsed outside the try block, so broken JSON in a row fails the test and is not taken for a
    // reader's error.
    const Json input = Json::parse(json.toStdString());
    QString got;
    try {
        // Only ReadError becomes text. An exception of another type escapes and fails the row.
        got = read(input);
    } catch (const ReadError& error) {
        got = QStringLiteral("error: ") + QString::fromUtf8(error.what());
    }
    QCOMPARE(got, expected);
}

// Checks the time spec that shown() hides by converting to UTC. Comparing two QDateTime values is
// not enough either, as it looks at the moment and not at the spec.
void TestDecimalJson::dateTimeIsHeldAsParsed()
{
    const Json reply = Json::parse(
        R"({"utc":"2025-03-01T10:15:00Z","offset":"2025-03-01T15:45:00+05:30","local":"2025-03-01T10:15:00"})");
    const QDateTime instant(QDate(2025, 3, 1), QTime(10, 15), Qt::UTC);
    // 15:45 at +05:30 is the same moment as 10:15 UTC, and both must be held as UTC.
    for (const char* key : {"utc", "offset"}) {
        const QDateTime read = requireDateTime(reply, key);
        QCOMPARE(read.timeSpec(), Qt::UTC);
        QCOMPARE(read, instant);
        QCOMPARE(read.date(), QDate(2025, 3, 1));
    }
    const QDateTime local = requireDateTime(reply, "local");
    QCOMPARE(local.timeSpec(), Qt::LocalTime);
    QCOMPARE(local, QDateTime(QDate(2025, 3, 1), QTime(10, 15)));
}

// The AsStated readers keep the offset given in the text. 00:30 on 1 June at +05:30 is 19:00 on 31
// May in UTC, so a conversion would move the date back a day.
void TestDecimalJson::statedDateTimeKeepsItsOwnDate()
{
    const Json reply = Json::parse(R"({"utc":"2025-06-01T00:00:00Z","ist":"2025-06-01T00:30:00+05:30",)"
                                   R"("bad":"2025-06-01","none":null})");
    const QDateTime utc = requireDateTimeAsStated(reply, "utc");
    QCOMPARE(utc.date(), QDate(2025, 6, 1));
    QCOMPARE(utc, QDateTime(QDate(2025, 6, 1), QTime(0, 0), Qt::UTC));
    const QDateTime ist = requireDateTimeAsStated(reply, "ist");
    QCOMPARE(ist.date(), QDate(2025, 6, 1));
    QCOMPARE(ist.time(), QTime(0, 30));
    QCOMPARE(ist, QDateTime(QDate(2025, 5, 31), QTime(19, 0), Qt::UTC));
    QVERIFY_THROWS_EXCEPTION(ReadError, requireDateTimeAsStated(reply, "bad"));
    QVERIFY(!optionalDateTimeAsStated(reply, "none"));
}

// A reply may carry tokens, so the error text names the key but must not repeat the value. The
// first case compares the whole message, the second looks for a piece of the value.
void TestDecimalJson::readErrorNamesKeyNotValue()
{
    const Json reply = Json::parse(R"({"access_token":12345678,"rate":"secret-9.5"})");
    try {
        requireString(reply, "access_token");
        QFAIL("no ReadError");
    } catch (const ReadError& error) {
        QCOMPARE(QString::fromUtf8(error.what()),
                 QStringLiteral(R"(Reply key "access_token" is not text)"));
    }
    try {
        requireDecimal(reply, "rate");
        QFAIL("no ReadError");
    } catch (const ReadError& error) {
        QVERIFY(!QString::fromUtf8(error.what()).contains(QStringLiteral("secret")));
    }
}

// The moc output is included after this line because the Q_OBJECT class is defined in a source
// file, not in a header.
QTEST_GUILESS_MAIN(TestDecimalJson)
#include "test_decimal_json.moc"
