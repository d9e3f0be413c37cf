/*
 * Builds payment receipts as PDF bytes and checks what a reader of the page would see: texts and
 * their order, images, positions and colours. Most tests take the full receipt data, change a few
 * fields, pass it to buildReceiptPdf and hand the bytes to a PdfProbe, which gives back text,
 * words with positions, image listings and rendered pages. Two tests do without a PDF: the receipt
 * number and file name, and the line limit of PdfText. Dates depend on the local time zone, which
 * is therefore fixed before the first test runs.
 */
#include "core/format/date_format.h"
#include "core/pdf/pdf_text.h"
#include "features/customers/payment_receipt_data.h"
#include "features/customers/receipt_pdf.h"
#include "pdf_probe.h"

#include <QBuffer>
#include <QTest>
#include <QTimeZone>

#include <ctime>

using namespace trovel;
using namespace trovel::test;

namespace {

// The text must parse, since the result is dereferenced without a check.
Decimal dec(const char* text) { return *Decimal::parse(std::string_view(text)); }

// Makes a valid logo in memory: a plain 64 by 32 picture, written as PNG through the buffer into
// bytes and then encoded. The logo test with blanks starts from this same text, so there the
// inserted blanks are the only flaw.
QString pngDataUri()
{
    QImage picture(64, 32, QImage::Format_RGB32);
    picture.fill(QColor(0xF5, 0x9E, 0x0B));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(bytes.toBase64());
}

// The legal and trade names differ by "& Agencies", which lets a test tell which of them was
// printed. No logo is set; tests that want one add it.
StoreProfile fullStore()
{
    StoreProfile store;
    store.legalName = QStringLiteral("Sri Murugan Feeds & Agencies");
    store.tradeName = QStringLiteral("Sri Murugan Feeds");
    store.gstin = QStringLiteral("33ABCPM1234C1Z5");
    store.phone = QStringLiteral("+91 424 2251234");
    store.addressLine1 = QStringLiteral("14, Perundurai Road");
    store.addressLine2 = QStringLiteral("Near Thindal");
    store.city = QStringLiteral("Erode");
    store.stateCode = QStringLiteral("33");
    store.postalCode = QStringLiteral("638012");
    store.invoicePrefix = QStringLiteral("SMF");
    store.receiptFooter = QStringLiteral("Thank you for your payment!");
    return store;
}

// The amounts agree with each other: 700 outstanding less 500 paid leaves 200. The time is given
// in UTC; in the zone the tests use, 10:15 becomes 15:45 on the same day.
PaymentReceiptData fullReceipt()
{
    PaymentReceiptData data;
    data.paymentId = QStringLiteral("3f2a9c1e-77aa-4bcd-9e01-123456789abc");
    data.receivedAt = QDateTime(QDate(2025, 3, 5), QTime(10, 15), QTimeZone::utc());
    data.customerName = QStringLiteral("Murugesan Dairy Farm");
    data.customerCode = QStringLiteral("CUST-0001");
    data.customerPhone = QStringLiteral("+919842012345");
    data.amount = dec("500");
    data.method = QStringLiteral("BANK");
    data.reference = QStringLiteral("UTR 998877");
    data.previousBalance = dec("700");
    data.newBalance = dec("200");
    data.receivedBy = QStringLiteral("Priya Ramesh");
    data.store = fullStore();
    return data;
}

// A sparse receipt: legal name only, no phone, reference, received-by, footer or logo.
PaymentReceiptData sparseReceipt()
{
    // Starts from the full receipt, so amounts, method, customer name and code still print. City
    // and state code stay as well, which shortens the address to "14, Perundurai Road, Erode, 33".
    PaymentReceiptData data = fullReceipt();
    data.customerPhone.reset();
    data.reference = QString();
    data.receivedBy.reset();
    data.store.tradeName = QString();
    data.store.phone.reset();
    data.store.addressLine2.reset();
    data.store.postalCode = QString();
    data.store.receiptFooter.reset();
    return data;
}

// Extracted text can break lines and space out columns differently from the expected strings, so
// both sides lose their whitespace before they are compared.
QString squashed(QString text) { return text.remove(QRegularExpression(QStringLiteral("\\s"))); }

// Each expected text appears, in this order, in the page read row by row.
bool printsInOrder(const PdfProbe& probe, const QStringList& expected, QString* missing)
{
    const QString page = squashed(probe.text(1, true));
    qsizetype from = 0;
    for (const QString& text : expected) {
        const qsizetype at = page.indexOf(squashed(text), from);
        if (at < 0) {
            *missing = text;
            return false;
        }
        // The search goes on behind the last match, so a text listed twice has to be printed
        // twice, and in the right place. "Rs. 500.00" is found under AMOUNT RECEIVED, and the
        // later "-Rs. 500.00" must come after "Amount Received".
        from = at + squashed(text).size();
    }
    return true;
}

// Two lines of the listing are headings and not images, so a page without pictures has two lines
// and counts as 0.
int imageCount(const PdfProbe& probe)
{
    return static_cast<int>(probe.images().split(u'\n', Qt::SkipEmptyParts).size()) - 2;
}

// Adds up the differences of the three channels and accepts a sum below 24, which allows for
// smoothing at the edges of letters. Against (217, 119, 6), a pixel of (225, 125, 10) differs by 8
// + 6 + 4 = 18 and matches; (225, 130, 12) differs by 25 and does not.
bool hasPixelNear(const QImage& rendered, QColor colour)
{
    // The rows are read as 32-bit QRgb values below, which holds only for a 32-bit format; a
    // 24-bit picture would be misread.
    const QImage image = rendered.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAbs(qRed(row[x]) - colour.red()) + qAbs(qGreen(row[x]) - colour.green())
                    + qAbs(qBlue(row[x]) - colour.blue()) < 24)
                return true;
        }
    }
    return false;
}

// The page rendered finely enough that small bold text shows its own colour.
QImage renderFine(const PdfProbe& probe)
{
    // The folder is deleted when the function returns, so the picture has to be loaded before
    // that. At 216 dots per inch a point is 3 pixels wide. With -singlefile the tool adds no page
    // number, so the file is the prefix plus ".png". If it is missing, the QImage is null, which
    // the caller checks.
    QTemporaryDir folder;
    const QString prefix = folder.filePath(QStringLiteral("page"));
    probe.run(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("216"),
                                           QStringLiteral("-singlefile"), probe.path(), prefix});
    return QImage(prefix + QStringLiteral(".png"));
}

// Gives the left edge of the first word "Sri", which begins the store name. The result of -1 for
// no such word fails both callers: it is not above 70, nor within 2 of 24.
double storeNameLeft(const PdfProbe& probe)
{
    for (const PdfProbe::Word& word : probe.words(1)) {
        if (word.text == QLatin1String("Sri"))
            return word.x;
    }
    return -1;
}

}  // namespace

// Positions are measured in points, with y growing towards the foot of the page.
class ReceiptPdfTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Receipts print local time: run in the shops' zone, where 20:00 UTC is the next morning.
        qputenv("TZ", "Asia/Kolkata");
        // Makes the C library take up the zone just set; called before qputenv it would keep the
        // old one. QtTest runs initTestCase ahead of the test functions, so their local dates come
        // out in this zone.
        tzset();
    }

    // A number is RCPT, the local date as yyMMdd, and the first six characters of the id in
    // capitals, hyphens removed: "3f2a9c1e-..." gives 3F2A9C, and "ab-cd" has only four to give.
    // With the zone 5:30 ahead, 20:00 UTC on 4 March is 01:30 on 5 March, hence 250305. Slash and
    // colon stay in the number but become hyphens in the file name.
    void receiptNumber_data()
    {
        QTest::addColumn<QString>("paymentId");
        QTest::addColumn<QDateTime>("receivedAt");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("fileName");
        const QDateTime morning(QDate(2025, 3, 5), QTime(10, 15), QTimeZone::utc());
        QTest::newRow("uuid") << "3f2a9c1e-77aa-4bcd-9e01-123456789abc" << morning << "RCPT-250305-3F2A9C"
                              << "RCPT-250305-3F2A9C.pdf";
        QTest::newRow("short id") << "ab-cd" << morning << "RCPT-250305-ABCD" << "RCPT-250305-ABCD.pdf";
        QTest::newRow("UTC evening is the next local day")
            << "ab-cd" << QDateTime(QDate(2025, 3, 4), QTime(20, 0), QTimeZone::utc()) << "RCPT-250305-ABCD"
            << "RCPT-250305-ABCD.pdf";
        QTest::newRow("separators cleaned from the file name")
            << "a/b:c..d" << morning << "RCPT-250305-A/B:C." << "RCPT-250305-A-B-C..pdf";
    }
    void receiptNumber()
    {
        QFETCH(QString, paymentId);
        QFETCH(QDateTime, receivedAt);
        QFETCH(QString, number);
        QFETCH(QString, fileName);
        PaymentReceiptData data;
        data.paymentId = paymentId;
        data.receivedAt = receivedAt;
        QCOMPARE(data.receiptNumber(), number);
        QCOMPARE(data.fileName(), fileName);
        // The same instant read back later, already in local time, keeps the number.
        data.receivedAt = receivedAt.toLocalTime();
        QCOMPARE(data.receiptNumber(), number);
    }

    // Sets all optional fields plus a logo, so each row of the layout is present.
    void fullReceiptPrintsEveryTextInOrder()
    {
        PaymentReceiptData data = fullReceipt();
        data.store.logoDataUri = pngDataUri();
        const PdfProbe probe(buildReceiptPdf(data));
        QCOMPARE(probe.pages(), 1);
        // This is A5 upright, 148 by 210 mm, in points.
        QVERIFY2(probe.info().contains(QStringLiteral("419.53 x 595.28 pts")), qPrintable(probe.info()));
        QVERIFY(probe.fonts().contains(QStringLiteral("Helvetica-Oblique")));
        QCOMPARE(imageCount(probe), 1);
        QString missing;
        QVERIFY2(printsInOrder(probe,
                               {"Sri Murugan Feeds", "PAYMENT RECEIPT", "14, Perundurai Road, Near Thindal, Erode, 33, 638012",
                                "Ph: +91 424 2251234", "Receipt No.", "Date", "RCPT-250305-3F2A9C",
                                formatDateTime(data.receivedAt), "RECEIVED FROM", "Murugesan Dairy Farm",
                                "CUST-0001 · +919842012345", "AMOUNT RECEIVED", "Rs. 500.00", "Payment Method", "BANK",
                                "Reference", "UTR 998877", "Received By", "Priya Ramesh", "Previous Outstanding",
                                "Rs. 700.00", "Amount Received", "-Rs. 500.00", "New Outstanding Balance", "Rs. 200.00",
                                "Thank you for your payment!", "This is a computer-generated receipt."},
                               &missing),
                 qPrintable(missing + QStringLiteral(" in:\n") + probe.text(1, true)));
        QVERIFY(!probe.text().contains(QStringLiteral("Sri Murugan Feeds & Agencies")));  // the trade name wins
        QVERIFY(storeNameLeft(probe) > 70);  // after the 44-point tile and its 12-point gap
        probe.render(1, QStringLiteral("receipt_pdf_full"));
    }

    // Missing parts must take their labels and separators with them: without a phone the customer
    // line is the bare code with no dot, and the address has no doubled commas. With the trade
    // name empty, the legal name heads the page.
    void sparseReceiptDropsItsOptionalRows()
    {
        const PdfProbe probe(buildReceiptPdf(sparseReceipt()));
        QCOMPARE(probe.pages(), 1);
        const QString text = probe.text();
        QString missing;
        QVERIFY2(printsInOrder(probe,
                               {"Sri Murugan Feeds & Agencies", "14, Perundurai Road, Erode, 33", "CUST-0001",
                                "Payment Method", "Previous Outstanding", "This is a computer-generated receipt."},
                               &missing),
                 qPrintable(missing));
        for (const char* absent : {"Ph:", "·", "Reference", "Received By", "Thank you"})
            QVERIFY2(!text.contains(QString::fromUtf8(absent)), absent);
        QCOMPARE(imageCount(probe), 0);
        probe.render(1, QStringLiteral("receipt_pdf_sparse"));
    }

    // Three ways to fail: text that is not base64, base64 that decodes to something other than a
    // picture, and a good picture with blanks inside its base64. The prefix is 22 characters long,
    // so position 40 lies within the encoded part. Blanks are not skipped; they spoil the logo
    // like any other bad character.
    void brokenLogosLeaveNoTileAndNoGap_data()
    {
        QTest::addColumn<QString>("uri");
        QTest::newRow("broken base64") << "data:image/png;base64,@@not base64@@";
        QTest::newRow("bytes that are no image")
            << QStringLiteral("data:image/png;base64,") + QString::fromLatin1(QByteArray("not a picture").toBase64());
        QTest::newRow("base64 with blanks") << pngDataUri().insert(40, QStringLiteral(" \n"));
    }
    void brokenLogosLeaveNoTileAndNoGap()
    {
        QFETCH(QString, uri);
        PaymentReceiptData data = fullReceipt();
        data.store.logoDataUri = uri;
        const PdfProbe probe(buildReceiptPdf(data));
        QCOMPARE(probe.pages(), 1);
        QCOMPARE(imageCount(probe), 0);
        // Without a tile the name starts at the left margin of 24. Had the space been kept for the
        // logo, it would start at 24 + 44 + 12 = 80.
        QVERIFY(qAbs(storeNameLeft(probe) - 24) < 2);
    }

    // Amber has two sources, a balance still owed and the pill of a method such as CHEQUE. The
    // balance rows therefore use BANK, which adds no amber, and the method rows a balance of zero.
    // The smallest debt, 0.01, already counts as owed, while a negative balance does not.
    void colours_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("newBalance");
        QTest::addColumn<bool>("amber");
        QTest::addColumn<bool>("violet");
        QTest::newRow("zero balance teal") << "BANK" << "0" << false << false;
        QTest::newRow("a paisa owed is amber") << "BANK" << "0.01" << true << false;
        QTest::newRow("credit in favour is teal") << "BANK" << "-12.5" << false << false;
        QTest::newRow("UPI pill violet") << "UPI" << "0" << false << true;
        QTest::newRow("other method amber") << "CHEQUE" << "0" << true << false;
    }
    void colours()
    {
        QFETCH(QString, method);
        QFETCH(QString, newBalance);
        QFETCH(bool, amber);
        QFETCH(bool, violet);
        PaymentReceiptData data = fullReceipt();
        data.method = method;
        data.newBalance = dec(newBalance.toLatin1().constData());
        const PdfProbe probe(buildReceiptPdf(data));
        const QImage page = renderFine(probe);
        QVERIFY(!page.isNull());
        QCOMPARE(hasPixelNear(page, QColor(0xD9, 0x77, 0x06)), amber);
        QCOMPARE(hasPixelNear(page, QColor(0x7C, 0x3A, 0xED)), violet);
        // A negative balance has its sign after the currency, "Rs. -12.50", unlike the deducted
        // payment, which prints as "-Rs. 500.00".
        if (newBalance.startsWith(u'-'))
            QVERIFY(probe.text().contains(QStringLiteral("Rs. -12.50")));
    }

    // The reference is 600 characters long and the store name 360, far beyond their space, and the
    // footer is longer still. Each must be cut with an ellipsis instead of pushing the closing
    // line onto a second page.
    void overlongTextsStayOnOnePage()
    {
        PaymentReceiptData data = fullReceipt();
        data.store.receiptFooter = QStringLiteral("Goods once sold are taken back only with this bill. ").repeated(80);
        data.reference = QStringLiteral("NEFT reference ").repeated(40);
        data.customerName = QStringLiteral("முருகேசன் பால் பண்ணை");
        data.store.tradeName = QStringLiteral("Sri Murugan Feeds ").repeated(20);
        data.store.logoDataUri = pngDataUri();
        const PdfProbe probe(buildReceiptPdf(data));
        QCOMPARE(probe.pages(), 1);
        const QString text = probe.text();
        QVERIFY(text.count(QStringLiteral("…")) >= 3);  // footer, reference and store name cut
        QVERIFY(text.contains(QStringLiteral("?")));       // the Tamil name, as the fonts can show it
        QVERIFY(text.contains(QStringLiteral("This is a computer-generated receipt.")));
        // The closing line stays above the foot of the page.
        for (const PdfProbe::Word& word : probe.words(1)) {
            // The loop alone would pass if the word were missing; the check for the whole closing
            // line above rules that out.
            if (word.text == QLatin1String("computer-generated"))
                QVERIFY(word.y < 595.28 - 20);
        }
        probe.render(1, QStringLiteral("receipt_pdf_overlong"));
    }

    // At 40 points wide the seven words need more than two lines, so the second must end in an
    // ellipsis. Lines come back as bytes in the fonts' encoding, where \x85 is the ellipsis. Two
    // lines of size 10 at 1.2 spacing take 24 points, and the extra 0.1 allows for float rounding.
    // A text that fits is left without an ellipsis.
    void textLineLimitCutsWithAnEllipsis()
    {
        pdf::PdfText text({{QStringLiteral("one two three four five six seven"), {10}}});
        text.setMaxLines(2);
        const float width = 40;
        const std::vector<QByteArray> lines = text.linesFor(width);
        QCOMPARE(lines.size(), std::size_t(2));
        QVERIFY(lines[1].endsWith('\x85'));
        QVERIFY(text.heightFor(width) < 2 * 10 * 1.2f + 0.1f);
        pdf::PdfText shortText({{QStringLiteral("one"), {10}}});
        shortText.setMaxLines(2);
        QCOMPARE(shortText.linesFor(width), std::vector<QByteArray>{"one"});
    }
};

QTEST_MAIN(ReceiptPdfTest)
#include "test_receipt_pdf.moc"
