/*
 * Checks the helpers that turn values into text and layout: money and integers with Indian digit
 * grouping, initials, width classes, the centred container, and CSV building and sharing. Most
 * tests are table-driven, with a _data slot filling rows that the slot of the same name fetches
 * and compares. The sharing tests instead use a recording share sheet that stays open until the
 * test closes it or makes it fail, so the state of the coroutine can be checked in between. Slots
 * named like the function they test must call it with the trovel:: prefix, because the member name
 * hides it.
 */
#include "core/decimal.h"
#include "core/export/csv_export.h"
#include "core/format/initials.h"
#include "core/format/number_format.h"
#include "core/layout/responsive_container.h"
#include "core/layout/responsive_context.h"
#include "core/platform/platform_plugins.h"
#include "recording_platforms.h"
#include "run_task.h"

#include <QPromise>
#include <QTest>

#include <limits>
#include <memory>
#include <stdexcept>

using namespace trovel;
using namespace trovel::test;

namespace {

// Runs the task to its end and returns the message of the exception it threw. A task that succeeds
// gives an empty string, so comparing with a non-empty message also catches a missing failure.
template <class T>
QString errorOf(QCoro::Task<T>&& task)
{
    try {
        runTask(std::move(task));
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

}  // namespace

class FormatsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void money_data();
    void money();
    void nameInitials_data();
    void nameInitials();
    void intGrouped_data();
    void intGrouped();
    void widthClasses_data();
    void widthClasses();
    void responsiveChoosesByWindowWidth();
    void containerCentresAndPads_data();
    void containerCentresAndPads();
    void containerSizeHints();
    void buildCsv_data();
    void buildCsv();
    void shareCsvHandsUtf8FileAndWaitsForSheet();
    void shareCsvFailures();
};

void FormatsTest::money_data()
{
    QTest::addColumn<QString>("amount");  // empty for none
    QTest::addColumn<QString>("text");

    // No amount prints the same text as zero.
    QTest::newRow("none") << QString() << "₹0.00";
    QTest::newRow("zero") << "0" << "₹0.00";
    QTest::newRow("half rupee") << "0.5" << "₹0.50";
    QTest::newRow("below one group") << "999" << "₹999.00";
    QTest::newRow("one group") << "1000" << "₹1,000.00";
    QTest::newRow("lakh") << "100000" << "₹1,00,000.00";
    // The last three digits form one group and the digits before them go in pairs: 1234567 becomes
    // 12,34,567.
    QTest::newRow("ten lakh") << "1234567.5" << "₹12,34,567.50";
    // Rounding has to come before grouping: 99999.999 becomes 100000.00, which needs one more
    // comma than 99999 does.
    QTest::newRow("rounds up into a new group") << "99999.999" << "₹1,00,000.00";
    QTest::newRow("negative") << "-250" << "-₹250.00";
    QTest::newRow("negative grouped") << "-1234567.891" << "-₹12,34,567.89";
    // Halves go away from zero on the exact value; through double 2.675 would print 2.67.
    QTest::newRow("half paisa up") << "2.675" << "₹2.68";
    QTest::newRow("negative half paisa") << "-0.005" << "-₹0.01";
    // The sign depends on the rounded value. -0.004 rounds to zero and loses its minus, while
    // -0.005 above rounds to -0.01 and keeps it.
    QTest::newRow("negative rounding to zero has no sign") << "-0.004" << "₹0.00";
    // Nineteen significant digits are more than a double can hold, so a conversion on the way
    // would change the last ones.
    QTest::newRow("beyond double precision")
        << "12345678901234567.89" << "₹12,34,56,78,90,12,34,567.89";
    QTest::newRow("exponent form") << "1.5e3" << "₹1,500.00";
}

void FormatsTest::money()
{
    QFETCH(QString, amount);
    QFETCH(QString, text);
    const std::optional<Decimal> value = amount.isEmpty() ? std::nullopt : Decimal::parse(amount);
    // Stops on a table amount that does not parse, which would otherwise be formatted as if there
    // were no amount.
    QVERIFY(amount.isEmpty() || value);
    QCOMPARE(trovel::money(value), text);
}

void FormatsTest::nameInitials_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("initials");
    // Two or more words give the first letter of the first two, so "premium" plays no part. A
    // single word gives its first two letters, or one if that is all it has.
    QTest::newRow("two words") << "cattle feed premium" << "CF";
    QTest::newRow("one word") << "Bran" << "BR";
    QTest::newRow("one letter") << "x" << "X";
    QTest::newRow("runs of white space") << "  ravi \t  kumar " << "RK";
    // Only the base letters are taken; the vowel signs attached to them are left out.
    QTest::newRow("Tamil") << QString::fromUtf8("முருகன் தீவனம்") << QString::fromUtf8("மத");
    // With no letters to use, the result is the fallback character that the test passes in, here
    // 'P'.
    QTest::newRow("blank") << "   " << "P";
}

void FormatsTest::nameInitials()
{
    QFETCH(QString, name);
    QFETCH(QString, initials);
    QCOMPARE(trovel::nameInitials(name, QLatin1Char('P')), initials);
    // Adds up the UTF-16 code units: 65 for A and 66 for B make 131.
    QCOMPARE(utf16Sum(QStringLiteral("AB")), 131);
}

void FormatsTest::intGrouped_data()
{
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("zero") << qint64(0) << "0";
    QTest::newRow("999") << qint64(999) << "999";
    QTest::newRow("1000") << qint64(1000) << "1,000";
    QTest::newRow("lakh") << qint64(100000) << "1,00,000";
    QTest::newRow("ten lakh") << qint64(1234567) << "12,34,567";
    QTest::newRow("negative") << qint64(-1500) << "-1,500";
    QTest::newRow("largest") << std::numeric_limits<qint64>::max() << "92,23,37,20,36,85,47,75,807";
    // The magnitude of the smallest qint64 is one more than the largest, so negating it in the
    // same type would overflow. The digits must be obtained without doing that.
    QTest::newRow("smallest") << std::numeric_limits<qint64>::min() << "-92,23,37,20,36,85,47,75,808";
}

void FormatsTest::intGrouped()
{
    QFETCH(qint64, value);
    QFETCH(QString, text);
    QCOMPARE(trovel::intGrouped(value), text);
}

void FormatsTest::widthClasses_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<int>("widthClass");

    // Each limit belongs to the wider class: 768 is already tablet and 1100 already desktop. The
    // fractional rows show that widths are not rounded first, as 767.9 would then become tablet.
    QTest::newRow("767.9 mobile") << 767.9 << int(WidthClass::mobile);
    QTest::newRow("768 tablet") << 768.0 << int(WidthClass::tablet);
    QTest::newRow("1099.9 tablet") << 1099.9 << int(WidthClass::tablet);
    QTest::newRow("1100 desktop") << 1100.0 << int(WidthClass::desktop);
}

void FormatsTest::widthClasses()
{
    QFETCH(double, width);
    QFETCH(int, widthClass);
    QCOMPARE(int(widthClassOf(width)), widthClass);
}

void FormatsTest::responsiveChoosesByWindowWidth()
{
    QWidget window;
    // The inner widget stays 100 wide throughout. Judged by its own width it would be mobile in
    // every step, so the tablet and desktop results prove that the window is measured.
    auto* inner = new QWidget(&window);
    inner->resize(100, 100);
    const auto choose = [&](std::optional<QString> tablet) {
        return ResponsiveContext(inner).responsive<QString>("desktop", "mobile", tablet);
    };

    window.resize(767, 600);
    QCOMPARE(ResponsiveContext(inner).screenWidth(), 767.0);  // the window's width, not the widget's
    QVERIFY(ResponsiveContext(inner).isMobile());
    QCOMPARE(choose("tablet"), "mobile");

    window.resize(768, 600);
    QVERIFY(ResponsiveContext(inner).isTablet());
    QCOMPARE(choose("tablet"), "tablet");
    // Without a tablet value, a tablet-wide window falls back to the mobile value and not to the
    // desktop one.
    QCOMPARE(choose(std::nullopt), "mobile");

    window.resize(1100, 600);
    QVERIFY(ResponsiveContext(inner).isDesktop());
    QCOMPARE(choose("tablet"), "desktop");
}

void FormatsTest::containerCentresAndPads_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QRect>("childGeometry");

    // Padding is 16 at each side and 12 at the top, with none at the bottom: 800 - 32 = 768 wide
    // and 600 - 12 = 588 high.
    QTest::newRow("narrow window") << 800 << QRect(16, 12, 768, 588);
    QTest::newRow("exactly the column") << 1200 << QRect(16, 12, 1168, 588);
    // The column is at most 1200 wide, padding included. At 1600 the spare 400 is split into 200
    // per side, so the child starts at 200 + 16 = 216 and keeps a width of 1168.
    QTest::newRow("wide window centres the column") << 1600 << QRect(216, 12, 1168, 588);
}

void FormatsTest::containerCentresAndPads()
{
    QFETCH(int, width);
    QFETCH(QRect, childGeometry);

    // Created without a parent; the container adopts it and, as its Qt parent, deletes it.
    auto* child = new QWidget;
    ResponsiveContainer container(child);
    container.resize(width, 600);
    container.show();
    // Qt holds back the resize of a hidden widget until it is shown, so the child's geometry is
    // read only after that.
    QVERIFY(QTest::qWaitForWindowExposed(&container));
    QCOMPARE(child->parentWidget(), &container);
    QCOMPARE(child->geometry(), childGeometry);
}

void FormatsTest::containerSizeHints()
{
    auto* child = new QWidget;
    child->setMinimumSize(100, 50);
    ResponsiveContainer container(child);
    // The child's minimum plus the padding: 100 + 2 * 16 = 132 and 50 + 12 = 62.
    QCOMPARE(container.minimumSizeHint(), QSize(132, 62));
}

void FormatsTest::buildCsv_data()
{
    QTest::addColumn<QStringList>("headers");
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::addColumn<QString>("csv");

    // Each record ends with a line feed, the last one included.
    QTest::newRow("no rows") << QStringList{"Date", "Total"} << QList<QStringList>{} << "Date,Total\n";
    // A comma or a quote puts the field in quotes, and quotes inside it are doubled.
    QTest::newRow("comma and quotes")
        << QStringList{"Item", "Note"} << QList<QStringList>{{"Bran, 50 kg", R"(say "hi")"}}
        << "Item,Note\n\"Bran, 50 kg\",\"say \"\"hi\"\"\"\n";
    QTest::newRow("line feed quoted, carriage return not")
        << QStringList{"A", "B"} << QList<QStringList>{{"two\nlines", "\r"}} << "A,B\n\"two\nlines\",\r\n";
    QTest::newRow("spaces and empty fields unchanged")
        << QStringList{" Name ", ""} << QList<QStringList>{{"", " x "}, {"a", "b"}} << " Name ,\n, x \na,b\n";
    QTest::newRow("header quoted by the same rule")
        << QStringList{"Amount, ₹"} << QList<QStringList>{{"₹1,000.00"}} << "\"Amount, ₹\"\n\"₹1,000.00\"\n";
    // One quote becomes four: the opening one, the doubled character and the closing one.
    QTest::newRow("lone quote") << QStringList{"\""} << QList<QStringList>{} << "\"\"\"\"\n";
}

void FormatsTest::buildCsv()
{
    QFETCH(QStringList, headers);
    QFETCH(QList<QStringList>, rows);
    QFETCH(QString, csv);
    QCOMPARE(trovel::buildCsv(headers, std::vector<QStringList>(rows.begin(), rows.end())), csv);
}

void FormatsTest::shareCsvHandsUtf8FileAndWaitsForSheet()
{
    RecordingShare share;
    PlatformPlugins platform;
    platform.share = &share;

    // The task runs up to the open sheet before shareCsv() returns, so the call is already
    // recorded on the next line although nothing has awaited the task.
    QCoro::Task<QString> task = shareCsv(platform, "sales-summary-2024-04-01-2024-04-30.csv", {"Day", "Total"},
                                         {{"1 Apr", "₹1,250.00"}});
    QCOMPARE(share.calls, 1);
    QVERIFY(!task.isReady());  // still waiting for the sheet
    share.close("/home/shop/Downloads/sales.csv");
    // Where the sheet saved the file is the answer.
    QCOMPARE(runTask(std::move(task)), "/home/shop/Downloads/sales.csv");

    QCOMPARE(share.fileName, "sales-summary-2024-04-01-2024-04-30.csv");
    QCOMPARE(share.mimeType, "text/csv");
    // UTF-8 without a byte order mark: the rupee sign is E2 82 B9 and the file starts with the header.
    QCOMPARE(share.content, QByteArray("Day,Total\n1 Apr,\"\xE2\x82\xB9" "1,250.00\"\n"));
}

void FormatsTest::shareCsvFailures()
{
    RecordingShare share;
    QCoro::Task<QString> failing = shareCsv(share, "x.csv", {"A"}, {});
    // The sheet fails while the task is suspended, and the error must surface unchanged when the
    // task is run.
    share.fail("Cannot save /tmp/x.csv: Permission denied");
    QCOMPARE(errorOf(std::move(failing)), "Cannot save /tmp/x.csv: Permission denied");

    // No share plugin is set here, so the failure comes from shareCsv() itself and no sheet is
    // involved.
    QCOMPARE(errorOf(shareCsv(PlatformPlugins{}, "x.csv", {"A"}, {})),
             "No share sheet is available on this system.");
}

// The widget tests need a GUI application object, which the guiless variant does not create.
QTEST_MAIN(FormatsTest)
#include "test_formats.moc"
