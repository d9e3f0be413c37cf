/*
 * Builds invoices in memory, turns each into a PDF with buildInvoicePdf and reads the result back
 * through PdfProbe as text, placed words, font and image listings, and rendered pixels. The tests
 * start from one sample invoice and change just the fields they are about, so an expected value
 * that no test sets comes from that sample. Text checks ignore blanks, while checks of columns,
 * order and spacing use word positions in points. The time zone has to be set before an invoice is
 * built, because the printed date depends on it.
 */
#include "core/format/date_format.h"
#include "features/pos/invoice_detail.h"
#include "features/pos/invoice_pdf.h"
#include "pdf_probe.h"

#include <QBuffer>
#include <QTest>
#include <QTimeZone>

#include <ctime>

using namespace trovel;
using namespace trovel::test;

namespace {

// The parse result is dereferenced straight away, so pass only literals that are valid decimals.
Decimal dec(const char* text) { return *Decimal::parse(std::string_view(text)); }

// The index goes into the name, SKU and HSN so that a test can tell lines apart. The amounts are
// the same for each line: 2.5 x 1234.5 = 3086.25, less the discount of 10, gives the taxable
// 3076.25.
InvoiceLineDetail line(int index)
{
    InvoiceLineDetail detail;
    detail.productName = QStringLiteral("Cattle Feed Premium %1").arg(index);
    detail.sku = QStringLiteral("SKU-%1").arg(index);
    detail.hsn = QStringLiteral("2309%1").arg(index);
    detail.uomCode = QStringLiteral("BAG");
    detail.quantity = dec("2.500");
    detail.unitPrice = dec("1234.5");
    detail.discountAmount = dec("10");
    detail.taxableValue = dec("3076.25");
    detail.lineTotal = dec("3229.06");
    detail.taxBreakdown = {{QStringLiteral("CGST"), dec("2.5"), dec("76.91")},
                           {QStringLiteral("SGST"), dec("2.5"), dec("76.90")}};
    return detail;
}

// The totals are literals and do not follow the line count. They fit the default two lines:
// taxable 2 x 3076.25 = 6152.50, tax 2 x 153.81 = 307.62, and with rounding of -0.4 the grand
// total is 6459.72. Tests asking for 40 or 45 lines check layout, not sums.
InvoiceDetail invoice(int lines = 2)
{
    InvoiceDetail detail;
    detail.id = QStringLiteral("inv-1");
    detail.invoiceNumber = QStringLiteral("INV/24-25/7");
    detail.customerName = QStringLiteral("Murugan Dairy Farm");
    detail.subtotal = dec("6469.00");
    detail.discountTotal = dec("20");
    detail.taxableTotal = dec("6152.50");
    detail.taxTotal = dec("307.62");
    detail.roundingAmount = dec("-0.4");
    detail.grandTotal = dec("6459.72");
    detail.paymentStatus = QStringLiteral("PARTIAL");
    detail.finalizedAt = QDateTime(QDate(2025, 3, 5), QTime(20, 0), QTimeZone::utc());
    for (int i = 1; i <= lines; ++i)
        detail.lines.push_back(line(i));
    detail.tenders = {{QStringLiteral("CASH"), dec("5000")}, {QStringLiteral("UPI"), dec("1234.5")}};
    InvoiceStoreDetail& store = detail.store;
    store.legalName = QStringLiteral("Sri Lakshmi Agro Traders Pvt Ltd");
    store.tradeName = QStringLiteral("Lakshmi Feeds");
    store.gstin = QStringLiteral("33AABCL1234M1Z5");
    store.fssaiLicenseNo = QStringLiteral("12419001000123");
    store.phone = QStringLiteral("+91 98400 12345");
    store.email = QStringLiteral("shop@lakshmifeeds.in");
    store.addressLine1 = QStringLiteral("12 Market Road");
    store.city = QStringLiteral("Erode");
    store.stateCode = QStringLiteral("TN");
    store.postalCode = QStringLiteral("638001");
    store.receiptFooter = QStringLiteral("Thank you for your business!");
    return detail;
}

// pdftotext breaks wrapped cells and spreads columns; compare texts without their blanks.
QString squashed(QString text) { return text.remove(QRegularExpression(QStringLiteral("\\s"))); }

// Both sides lose their blanks, so a phrase wrapped inside a cell still matches. Word boundaries
// are lost as well: "Tax" is also found in "Taxable". Tests that care about place or whole words
// use probe.words() or a regular expression.
bool prints(const PdfProbe& probe, const QString& expected, int page = 0)
{
    return squashed(probe.text(page)).contains(squashed(expected));
}

// Encodes a plain 64 x 32 picture as PNG. Without the comma the whole "data:" prefix goes too,
// leaving bare base64. logo() looks for this fill colour in the rendered page, so change both
// together.
QString pngDataUri(bool withComma = true)
{
    QImage picture(64, 32, QImage::Format_RGB32);
    picture.fill(QColor(0x0D, 0x94, 0x88));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return (withComma ? QStringLiteral("data:image/png;base64,") : QString()) + QString::fromLatin1(bytes.toBase64());
}

// The listing begins with two lines that describe no image: two non-empty lines mean no image,
// three mean one. An empty listing gives -2, which fails the comparison instead of passing as no
// images.
int imageCount(const PdfProbe& probe) { return static_cast<int>(probe.images().split(u'\n', Qt::SkipEmptyParts).size()) - 2; }

}  // namespace

// Qt Test runs the private slots in the order declared, with initTestCase() ahead of the tests. A
// slot ending in _data fills the table for the test of the same name, which then runs once per
// row.
class InvoicePdfTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void onePageInvoicePrintsEveryField();
    void totalsRows_data();
    void totalsRows();
    void totalsLabelsGreyValuesInk();
    void partiesAndNames();
    void taxColumnComponents();
    void multiPageInvoiceContinues();
    void tamilAndVeryLongTexts();
    void logo_data();
    void logo();
};

void InvoicePdfTest::initTestCase()
{
    // Printed times are local: run in the shops' zone so a UTC time moves to the next day.
    qputenv("TZ", "Asia/Kolkata");
    // Makes the C library read the changed TZ; without it, a zone already loaded could stay in
    // use.
    tzset();
}

// Checks the unchanged sample from end to end: page size, fonts, each printed text, the lack of
// images, and the header colour.
void InvoicePdfTest::onePageInvoicePrintsEveryField()
{
    const PdfProbe probe(buildInvoicePdf(invoice()));
    QCOMPARE(probe.pages(), 1);
    QVERIFY2(probe.info().contains(QStringLiteral("595.28 x 841.89 pts (A4)")), qPrintable(probe.info()));
    const QString fonts = probe.fonts();
    QVERIFY2(fonts.contains(QStringLiteral("Helvetica-Bold")) && fonts.contains(QStringLiteral("Helvetica-Oblique")),
             qPrintable(fonts));
    // A "yes" in the font listing would mark a font as embedded, so the standard Helvetica faces
    // must be referred to by name only.
    QVERIFY2(!fonts.contains(QStringLiteral(" yes ")), qPrintable(fonts));

    // The texts also fix the number formats: a quantity of 2.500 prints as 2.5, while a rate of
    // 1234.5 prints as 1234.50. The minus sign stands before "Rs." for the discount but after it
    // for the rounding.
    const QStringList expected{
        "Lakshmi Feeds", "Sri Lakshmi Agro Traders Pvt Ltd", "12 Market Road, Erode, TN, 638001",
        "Ph: +91 98400 12345", "shop@lakshmifeeds.in", "GSTIN: 33AABCL1234M1Z5", "FSSAI: 12419001000123",
        "TAX INVOICE", "# INV/24-25/7", "INVOICE DETAILS", "Invoice No.", "Date",
        "06 Mar 2025, 1:30 AM",  // 20:00 UTC in India
        "PARTIAL", "BILL TO", "Murugan Dairy Farm", "#", "Item", "HSN", "Qty", "Rate", "Disc", "Taxable", "Tax",
        "Total", "Cattle Feed Premium 1", "SKU-1 . BAG", "23091", "2.5", "1234.50", "10.00", "3076.25",
        "CGST 2.50%: Rs. 76.91", "SGST 2.50%: Rs. 76.90", "3229.06", "Cattle Feed Premium 2", "SKU-2 . BAG",
        "PAYMENT DETAILS", "CASH", "Rs. 5000.00", "UPI", "Rs. 1234.50", "Subtotal", "Rs. 6469.00", "Discount",
        "-Rs. 20.00", "Taxable Total", "Rs. 6152.50", "Tax Total", "Rs. 307.62", "Rounding", "Rs. -0.40",
        "GRAND TOTAL", "Rs. 6459.72", "Thank you for your business!", "This is a computer-generated invoice.",
        "Page 1 of 1"};
    // Each text is searched for on its own, so this proves presence, not order. On failure the
    // message carries the whole extracted text.
    for (const QString& text : expected)
        QVERIFY2(prints(probe, text), qPrintable(text + QStringLiteral(" missing from:\n") + probe.text()));
    QVERIFY(!probe.text().contains(QStringLiteral("(contd.)")));
    QCOMPARE(imageCount(probe), 0);

    const QImage page = probe.render(1, QStringLiteral("invoice_pdf_one_page"));
    QCOMPARE(page.size(), QSize(596, 842));  // 595.28 rounds up
    QCOMPARE(page.pixelColor(5, 5), QColor(0x0F, 0x76, 0x6E));  // the header band, edge to edge
    QCOMPARE(page.pixelColor(590, 5), QColor(0x0F, 0x76, 0x6E));
}

// A discount or rounding row is printed only if the amount is not zero once rounded to two
// decimals: 0.004 becomes 0.00 and its row is left out, 0.005 becomes 0.01 and is shown.
void InvoicePdfTest::totalsRows_data()
{
    QTest::addColumn<QString>("discount");
    QTest::addColumn<QString>("rounding");
    QTest::addColumn<QStringList>("rows");  // label and value of each row above the bar, in order

    // These rows stay the same in each case because the changed discount and rounding do not cause
    // the other totals to be worked out again.
    const QStringList always{"Subtotal", "Rs. 6469.00"};
    const QStringList taxes{"Taxable Total", "Rs. 6152.50", "Tax Total", "Rs. 307.62"};
    QTest::newRow("no discount, no rounding") << "0" << "0" << always + taxes;
    QTest::newRow("rounding below half a paisa") << "0.004" << "0.004" << always + taxes;
    QTest::newRow("negative rounding") << "0" << "-0.40" << always + taxes + QStringList{"Rounding", "Rs. -0.40"};
    QTest::newRow("half a paisa rounds away from zero")
        << "0.005" << "-0.005" << always + QStringList{"Discount", "-Rs. 0.01"} + taxes
                                       + QStringList{"Rounding", "Rs. -0.01"};
}

// Joins the words found in the box and compares them with the expected rows as one string, so a
// missing, extra or misplaced row fails.
void InvoicePdfTest::totalsRows()
{
    QFETCH(QString, discount);
    QFETCH(QString, rounding);
    QFETCH(QStringList, rows);
    InvoiceDetail detail = invoice();
    detail.discountTotal = *Decimal::parse(discount);
    detail.roundingAmount = *Decimal::parse(rounding);
    const PdfProbe probe(buildInvoicePdf(detail));

    // The totals box is the right 230 points of the content; read its words top to bottom.
    QStringList got;
    bool inBox = false;
    for (const PdfProbe::Word& word : probe.words(1)) {
        if (word.text == QLatin1String("Subtotal"))
            inBox = true;
        if (word.text == QLatin1String("GRAND"))
            break;
        // The limit is page width less the 28 point margin less the box width, 337.28. It leaves
        // out the payment details printed to the left at the same height.
        if (inBox && word.x > 595.28 - 28 - 230)
            got << word.text;
    }
    QCOMPARE(squashed(got.join(QString())), squashed(rows.join(QString())));
}

namespace {

// The darkest pixel within a word as rendered: the colour its glyphs were drawn in.
QColor inkOf(const QImage& page, const PdfProbe::Word& word, int scale)
{
    // Word positions are in points and the image in pixels, so scale must be the one the page was
    // rendered with: at 4, x = 400 starts at pixel 1600. Glyph edges blend into the white paper,
    // so the darkest pixel is the closest to the real text colour. A word without dark pixels
    // yields white.
    QColor darkest = Qt::white;
    for (int y = int(word.y * scale); y < int(word.bottom * scale); ++y) {
        for (int x = int(word.x * scale); x < int(word.right * scale); ++x) {
            const QColor pixel = page.pixelColor(x, y);
            if (pixel.lightness() < darkest.lightness())
                darkest = pixel;
        }
    }
    return darkest;
}

// Which of the two colours the drawn one is nearer to.
bool nearer(const QColor& drawn, const QColor& to, const QColor& than)
{
    // The distance is the sum of the differences in red, green and blue. Comparing two distances
    // avoids asking for an exact colour, which thin, blended glyphs may never reach. A tie counts
    // as not nearer.
    const auto distance = [&drawn](const QColor& other) {
        return qAbs(drawn.red() - other.red()) + qAbs(drawn.green() - other.green()) + qAbs(drawn.blue() - other.blue());
    };
    return distance(to) < distance(than);
}

}  // namespace

void InvoicePdfTest::totalsLabelsGreyValuesInk()
{
    const PdfProbe probe(buildInvoicePdf(invoice()));
    // Four pixels per point give the small letters some pixels that are fully covered by ink.
    constexpr int scale = 4;
    const QImage page = probe.render(1, QStringLiteral("invoice_pdf_totals"), scale);
    const QColor ink(0x0F, 0x17, 0x2A);
    const QColor darkGrey(0x47, 0x55, 0x69);
    int seen = 0;
    bool inBox = false;
    for (const PdfProbe::Word& word : probe.words(1)) {
        // Stays true once "Subtotal" is met, which skips the "Taxable" in the heading of the item
        // table above.
        inBox = inBox || word.text == QLatin1String("Subtotal");
        if (!inBox || word.x < 595.28 - 28 - 230)
            continue;
        if (word.text == QLatin1String("Subtotal") || word.text == QLatin1String("Taxable")) {
            QVERIFY2(nearer(inkOf(page, word, scale), darkGrey, ink), qPrintable(word.text));
            ++seen;
        } else if (word.text == QLatin1String("6469.00") || word.text == QLatin1String("307.62")) {
            QVERIFY2(nearer(inkOf(page, word, scale), ink, darkGrey), qPrintable(word.text));
            ++seen;
        }
    }
    // Each of the four words must be met exactly once; otherwise the loop could pass without
    // having checked a colour.
    QCOMPARE(seen, 4);
}

// The first block removes optional fields and makes both shop names equal; the second leaves the
// trade name empty on an invoice long enough for a second page.
void InvoicePdfTest::partiesAndNames()
{
    {
        InvoiceDetail detail = invoice();
        detail.finalizedAt.reset();
        detail.customerName.reset();
        detail.store.tradeName = detail.store.legalName;
        detail.store.receiptFooter = QString();
        const PdfProbe probe(buildInvoicePdf(detail));
        const QString printed = probe.text();
        // Matches "Date" as a whole word only; with no finalizing time, the row must vanish
        // together with its label.
        QVERIFY(!printed.contains(QRegularExpression(QStringLiteral("\\bDate\\b"))));
        QVERIFY(printed.contains(QStringLiteral("Walk-in Customer")));
        // Equal trade and legal names must be printed once, not as a heading with the same name
        // below it.
        QCOMPARE(printed.count(detail.store.legalName), 1);
        QVERIFY(!printed.contains(QStringLiteral("Thank you")));
        // Nothing between the grand-total bar and the page footer.
        const QList<PdfProbe::Word> words = probe.words(1);
        // -1 stands for not found, so the check after the loop fails if either word is missing.
        double grandTop = -1;
        double footerTop = -1;
        for (const PdfProbe::Word& word : words) {
            if (word.text == QLatin1String("GRAND"))
                grandTop = word.y;
            if (word.text == QLatin1String("computer-generated"))
                footerTop = word.y;
        }
        QVERIFY(grandTop > 0 && footerTop > grandTop);
        // Heights grow downwards. Words up to 5 points below the top of "GRAND" still belong to
        // the bar, and those from 1 point above the footer word belong to the footer; anything
        // between them is a leftover.
        for (const PdfProbe::Word& word : words)
            QVERIFY2(word.y <= grandTop + 5 || word.y >= footerTop - 1, qPrintable(word.text));
    }
    {
        InvoiceDetail detail = invoice(40);
        detail.store.tradeName = QString();
        detail.store.receiptFooter.reset();
        const PdfProbe probe(buildInvoicePdf(detail));
        QVERIFY(probe.pages() >= 2);
        // With no trade name, the first page falls back to the legal name.
        QVERIFY(prints(probe, detail.store.legalName, 1));
        QVERIFY(!probe.text(1).contains(QStringLiteral("Lakshmi Feeds")));
        // The banner names the trade name as it is, here empty.
        QVERIFY(prints(probe, QStringLiteral("Invoice INV/24-25/7 (contd.)"), 2));
        QVERIFY(!probe.text(2).contains(detail.store.legalName));
    }
}

void InvoicePdfTest::taxColumnComponents()
{
    InvoiceDetail detail = invoice(3);
    detail.lines[1].taxBreakdown.clear();
    detail.lines[1].taxableValue = dec("7.77");
    const PdfProbe probe(buildInvoicePdf(detail));
    // Tax column: after 685 of the 930 width units of the 538.08 points inside the border.
    const double taxX = 28 + 0.6 + 538.08 * 685 / 930 + 6;
    QList<double> cgst;
    QList<double> sgst;
    QList<double> none;
    for (const PdfProbe::Word& word : probe.words(1)) {
        // Only words starting within a point of the column's text edge count, which keeps out the
        // same texts printed elsewhere.
        if (std::abs(word.x - taxX) > 1)
            continue;
        if (word.text == QLatin1String("CGST"))
            cgst << word.y;
        if (word.text == QLatin1String("SGST"))
            sgst << word.y;
        if (word.text == QLatin1String("0.00"))
            none << word.y;
    }
    QCOMPARE(cgst.size(), 2);
    QCOMPARE(sgst.size(), 2);
    QCOMPARE(none.size(), 1);
    QVERIFY(cgst[0] < sgst[0] && sgst[0] < none[0] && none[0] < cgst[1] && cgst[1] < sgst[1]);
}

void InvoicePdfTest::multiPageInvoiceContinues()
{
    const InvoiceDetail detail = invoice(45);
    const PdfProbe probe(buildInvoicePdf(detail));
    const int pages = probe.pages();
    QVERIFY2(pages >= 2, qPrintable(QString::number(pages)));
    int seen = 0;
    for (int page = 1; page <= pages; ++page) {
        const QString printed = probe.text(page);
        QVERIFY2(prints(probe, QStringLiteral("Page %1 of %2").arg(page).arg(pages), page), qPrintable(printed));
        // The title belongs to the first page only, and the continuation banner to each page after
        // it.
        QCOMPARE(printed.contains(QStringLiteral("TAX INVOICE")), page == 1);
        QCOMPARE(prints(probe, QStringLiteral("Invoice INV/24-25/7 (contd.)"), page), page > 1);
        if (page > 1)
            QVERIFY(printed.contains(QStringLiteral("Lakshmi Feeds")));
        const QRegularExpression product(QStringLiteral("Cattle Feed Premium (\\d+)"));
        int onPage = 0;
        // seen runs on across pages, so the names must read 1, 2, 3 and so on with no line lost,
        // repeated or out of order at a page break.
        for (auto match = product.globalMatch(printed); match.hasNext(); ++onPage)
            QCOMPARE(match.next().captured(1).toInt(), ++seen);
        // A last page may hold totals alone, so the table heading is required only where items are
        // printed.
        if (onPage > 0)
            QVERIFY(printed.contains(QStringLiteral("Taxable")));  // heading repeated
        if (page == 2) {
            // The continued table sits right under the banner: its inset and the heading's, no more.
            double banner = -1;
            double heading = -1;
            for (const PdfProbe::Word& word : probe.words(page)) {
                if (word.text == QLatin1String("(contd.)"))
                    banner = word.bottom;
                // Takes the first "Item" on the page, which is the table heading.
                if (word.text == QLatin1String("Item") && heading < 0)
                    heading = word.y;
            }
            QVERIFY(banner > 0 && heading > banner);
            // The gap must stay under 22 points; a larger one would mean that space for the first
            // page's blocks was kept on page 2.
            QVERIFY2(heading - banner < 10 + 8 + 4, qPrintable(QString::number(heading - banner)));
        }
    }
    // Catches lines dropped at the end, which the running count inside the loop cannot notice.
    QCOMPARE(seen, 45);
    QVERIFY(prints(probe, QStringLiteral("GRAND TOTAL"), pages));
    QVERIFY(prints(probe, QStringLiteral("Thank you for your business!"), pages));
    probe.render(1, QStringLiteral("invoice_pdf_multi_page_1"));
    probe.render(2, QStringLiteral("invoice_pdf_multi_page_2"));
}

// Texts the fonts cannot show, and texts far wider than their cells, must neither stop the build
// nor push this small invoice onto a second page.
void InvoicePdfTest::tamilAndVeryLongTexts()
{
    InvoiceDetail detail = invoice(2);
    detail.customerName = QString::fromUtf8("முருகன் பால் பண்ணை");
    detail.store.tradeName = QString::fromUtf8("லட்சுமி ஃபீட்ஸ் 🐄");
    const QString longName = QStringLiteral("Extra long product name ").repeated(12).trimmed();
    detail.lines[0].productName = longName;
    // 63 characters without a blank, so the cell has to break inside the word.
    detail.lines[0].sku = QStringLiteral("SKU") + QStringLiteral("0123456789").repeated(6);
    detail.store.receiptFooter = QStringLiteral("Goods once sold ").repeated(30).trimmed();
    const PdfProbe probe(buildInvoicePdf(detail));
    QCOMPARE(probe.pages(), 1);
    const QString printed = probe.text();
    // Characters the font lacks are printed as question marks, so the Tamil names leave runs of
    // them.
    QVERIFY2(printed.contains(QStringLiteral("??")), qPrintable(printed));
    // A name cut off at the cell edge would fail here, while one wrapped over several lines
    // passes.
    QVERIFY(prints(probe, longName));
    QVERIFY(prints(probe, detail.lines[0].sku + QStringLiteral(" . BAG")));
    QVERIFY(prints(probe, *detail.store.receiptFooter));
    QVERIFY(prints(probe, QStringLiteral("Rs. 6459.72")));
    probe.render(1, QStringLiteral("invoice_pdf_long_texts"));
}

// Gives the logo text and the number of images expected in the PDF. Unusable data has to lead to
// no image, not to a failed invoice.
void InvoicePdfTest::logo_data()
{
    QTest::addColumn<QString>("uri");
    QTest::addColumn<int>("images");

    QTest::newRow("png") << pngDataUri() << 1;
    QTest::newRow("base64 without a comma") << pngDataUri(false) << 1;
    // Valid base64 whose decoded bytes are not a picture; the next row fails one step earlier,
    // with characters outside the base64 alphabet.
    QTest::newRow("bytes that are no image")
        << QStringLiteral("data:image/png;base64,") + QString::fromLatin1(QByteArray("not a picture").toBase64()) << 0;
    QTest::newRow("not base64") << QStringLiteral("data:image/png;base64,@@@***") << 0;
    QTest::newRow("empty") << QString() << 0;
}

void InvoicePdfTest::logo()
{
    QFETCH(QString, uri);
    QFETCH(int, images);
    InvoiceDetail detail = invoice();
    detail.store.logoDataUri = uri;
    const PdfProbe probe(buildInvoicePdf(detail));
    QCOMPARE(probe.pages(), 1);
    QCOMPARE(imageCount(probe), images);
    // The shop name must be printed whether or not the logo could be used.
    QVERIFY(prints(probe, QStringLiteral("Lakshmi Feeds")));
    if (images > 0) {
        const QImage page = probe.render(1, QStringLiteral("invoice_pdf_logo"));
        // The white tile at the left of the band, the picture centred in it.
        bool tile = false;
        // At this scale one pixel is one point. The tile's height is not assumed: some row between
        // 20 and 109 must show white at x = 30, just inside the margin, and the picture's colour
        // at x = 56.
        for (int y = 20; y < 110 && !tile; ++y)
            tile = page.pixelColor(30, y) == QColor(Qt::white) && page.pixelColor(56, y) == QColor(0x0D, 0x94, 0x88);
        QVERIFY(tile);
    }
}

// The macro supplies main(). The moc output is included below because the Q_OBJECT class is
// declared in a .cpp file, not in a header.
QTEST_MAIN(InvoicePdfTest)
#include "test_invoice_pdf.moc"
