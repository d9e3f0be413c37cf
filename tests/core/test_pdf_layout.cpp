/*
 * Lays out small PDF documents and checks the result in two ways. The line-breaking and
 * character-replacement tests call the layout and encoding functions directly and compare exact
 * lines, heights or bytes. The others add blocks to a PdfDocument, call toPdf() and read the bytes
 * back through PdfProbe as text, page count, font and image listings or rendered pixels. Page
 * sizes, margins and block heights are chosen so that page breaks and pixel positions can be
 * worked out by hand. The tests share no state, only the constants and builders of the anonymous
 * namespace.
 */
#include "core/pdf/pdf_block.h"
#include "core/pdf/pdf_document.h"
#include "core/pdf/pdf_fonts.h"
#include "core/pdf/pdf_image.h"
#include "core/pdf/pdf_table.h"
#include "core/pdf/pdf_text.h"
#include "pdf_probe.h"

#include <QBuffer>
#include <QTest>

using namespace trovel;
using namespace trovel::pdf;
using namespace trovel::test;

namespace {

constexpr PdfColor kRed = PdfColor::hex(0xDC2626);
constexpr PdfColor kGreen = PdfColor::hex(0x16A34A);
constexpr PdfColor kBlue = PdfColor::hex(0x4F46E5);

// Size 10 text, which the tests count as 12 high per line. The page arithmetic in the header and
// footer test rests on that 12 as well.
const PdfTextStyle kBody{10, PdfFace::Regular, kPdfBlack, 0};

// Measures the text unbroken, so that a test can name a width by the words that just fill it and
// needs no font metrics of its own.
float widthOf(const QString& content, PdfTextStyle style = kBody) { return text(content, style)->naturalWidth(); }

// Encodes a 40x20 picture in memory. The 2:1 shape matters to imagesFromBytes, which works out
// where the scaled picture ends inside a square box.
QByteArray imageFile(const char* format, bool withAlpha = false)
{
    QImage picture(40, 20, withAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    picture.fill(withAlpha ? QColor(255, 0, 0, 128) : QColor(Qt::blue));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    return bytes;
}

// A small page so that a few blocks fill it.
PdfDocument smallDocument() { return PdfDocument({300, 200, PdfInsets::all(10)}); }

// A block whose height is set by the caller and not by its text, which makes page breaks
// predictable; the label shows in the page text where the block landed.
PdfBlockPtr fixedBlock(float height, const QString& label)
{
    return box(PdfBoxStyle().fill(PdfColor::hex(0xF1F5F9)).tall(height), text(label, kBody));
}

// Compares colours channel by channel with a tolerance of 8 out of 255, which absorbs small
// rendering differences yet keeps kRed, kGreen, kBlue and white apart. A channel expected at 220
// accepts 212 to 228.
bool near(QColor actual, PdfColor expected)
{
    const auto close = [](int a, float b) { return std::abs(a - static_cast<int>(b * 255 + 0.5f)) <= 8; };
    return close(actual.red(), expected.red) && close(actual.green(), expected.green)
           && close(actual.blue(), expected.blue);
}

}  // namespace

// Qt Test runs the private slots as tests; a slot ending in _data is not a test itself but
// supplies the rows for the slot of the same name without the suffix.
class PdfLayoutTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void textBreaksLines_data();
    void textBreaksLines();
    void longWordBreaksInsideInPrint();
    void unprintableCharactersAreReplaced_data();
    void unprintableCharactersAreReplaced();
    void printsEncodedTextBack();
    void pageSizeAndUnembeddedHelvetica();
    void rowWidthsBackgroundsAndCorners();
    void blocksStayWholeAndMoveToNextPage();
    void tallTableBreaksBetweenRowsWithHeading();
    void headerAndFooterKnowPageAndCount();
    void imagesFromBytes();
};

void PdfLayoutTest::textBreaksLines_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("fitting");  // the width is that of this text
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("at spaces") << "alpha beta gamma" << "alpha beta" << QStringList{"alpha beta", "gamma"};
    QTest::newRow("spaces at break swallowed") << "alpha     beta" << "alpha" << QStringList{"alpha", "beta"};
    QTest::newRow("inside a word wider than the line")
        << "abcdefghabcdefgh" << "abcdefgh" << QStringList{"abcdefgh", "abcdefgh"};
    // The first letters of the long word would fit beside "ab", yet the word must start on a line
    // of its own and only then be cut.
    QTest::newRow("long word after a short one") << "ab abcdefghabcdefgh" << "abcdefgh"
                                                << QStringList{"ab", "abcdefgh", "abcdefgh"};
    // The width holds more than either word, so the breaks come from the line feeds alone, and the
    // blank line between them must survive.
    QTest::newRow("line feeds kept") << "one\n\ntwo" << "one two three" << QStringList{"one", "", "two"};
    // Empty text still makes one empty line, and so keeps the height of one line.
    QTest::newRow("empty") << "" << "x" << QStringList{""};
    // A line takes at least one letter even if that letter is too wide for it; otherwise breaking
    // could never get to the end of the word.
    QTest::newRow("narrower than one letter") << "WW" << "" << QStringList{"W", "W"};
    // An amount held together by a no-break space moves to the next line whole.
    QTest::newRow("never at a no-break space")
        << QStringLiteral("CGST 9.00%: Rs.\u00A01234.50") << QStringLiteral("CGST 9.00%: Rs.")
        << QStringList{QStringLiteral("CGST 9.00%:"), QStringLiteral("Rs.\u00A01234.50")};
}

// The width is exactly that of the fitting text, so a line that fills the width to the last
// fraction must count as fitting.
void PdfLayoutTest::textBreaksLines()
{
    QFETCH(QString, content);
    QFETCH(QString, fitting);
    QFETCH(QStringList, lines);

    PdfText block({{content, kBody}});
    QStringList got;
    // fromLatin1 turns each byte into the code point of the same value, so byte 0xA0 returns as
    // the no-break space in the last row. Rows with characters that WinAnsi puts at 0x80 to 0x9F,
    // such as the euro, would need another decoding.
    for (const QByteArray& line : block.linesFor(widthOf(fitting)))
        got << QString::fromLatin1(line);
    QCOMPARE(got, lines);
    QCOMPARE(block.heightFor(widthOf(fitting)), static_cast<float>(lines.size()) * 12.0f);
}

void PdfLayoutTest::longWordBreaksInsideInPrint()
{
    PdfDocument document({300, 300, PdfInsets::all(20)});
    // In Helvetica at size 10 the amount is about 53 wide, nine digits of 5.56 and a point of
    // 2.78, so it cannot fit the 40 wide column in one piece.
    document.add(row(items(fixed(40, text(QStringLiteral("1000000.00"), kBody)),
                           flex(1, text(QStringLiteral("tail"), kBody)))));
    const PdfProbe probe(document.toPdf());
    const QString printed = probe.text(1, true);
    QVERIFY2(!printed.contains(QStringLiteral("1000000.00")), qPrintable(printed));
    // Text from the neighbouring column may be extracted between the pieces of the number, so it
    // goes along with the white space. What remains shows that no digit was lost or moved.
    const QString joined = QString(printed).remove(QRegularExpression(QStringLiteral("\\s|tail")));
    QVERIFY(joined.contains(QStringLiteral("1000000.00")));
}

void PdfLayoutTest::unprintableCharactersAreReplaced_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QByteArray>("encoded");

    QTest::newRow("ascii") << "Rs. 1234.50" << QByteArray("Rs. 1234.50");
    // The expected bytes are the WinAnsi codes for é, the em dash, the curly quotes and the euro.
    // The literal is split before the 5 because a hex escape takes in every hex digit that follows
    // it.
    QTest::newRow("latin-1 and dashes") << QString::fromUtf8("Café — “x” €5")
                                        << QByteArray("Caf\xE9 \x97 \x93x\x94 \x80" "5");
    QTest::newRow("decomposed accent composes") << QString::fromUtf8("e\u0301") << QByteArray("\xE9");
    // Five code points but three question marks: each letter gives one, and the vowel sign and the
    // virama give none.
    QTest::newRow("tamil letters") << QString::fromUtf8("தமிழ்") << QByteArray("???");
    // Each emoji gives one mark although it takes two UTF-16 units, and the zero-width joiner
    // disappears.
    QTest::newRow("emoji with joiners") << QString::fromUtf8("a👍🏽\u200Db") << QByteArray("a??b");
    QTest::newRow("rupee sign") << QString::fromUtf8("₹5") << QByteArray("?5");
    // A tab becomes a space, other control characters are dropped, and the line feed stays because
    // line breaking depends on it.
    QTest::newRow("controls") << QString::fromUtf8("a\tb\x01\nc") << QByteArray("a b\nc");
}

void PdfLayoutTest::unprintableCharactersAreReplaced()
{
    QFETCH(QString, content);
    QFETCH(QByteArray, encoded);
    QCOMPARE(toWinAnsi(content), encoded);
}

void PdfLayoutTest::printsEncodedTextBack()
{
    PdfDocument document({400, 200, PdfInsets::all(20)});
    document.add(text(QString::fromUtf8("Café — “quoted” Tamil: முருகன் 🐄 end"), kBody));
    const PdfProbe probe(document.toPdf());
    QCOMPARE(probe.pages(), 1);
    QVERIFY2(probe.text().contains(QString::fromUtf8("Café — “quoted” Tamil: ")), qPrintable(probe.text()));
    // The emoji before "end" must come out as a question mark, and the text after it must still
    // print.
    QVERIFY(probe.text().contains(QStringLiteral("? end")));
}

void PdfLayoutTest::pageSizeAndUnembeddedHelvetica()
{
    PdfDocument document({595.28f, 841.89f, {}});
    document.add(column(blocks(text(QStringLiteral("regular"), kBody),
                               text(QStringLiteral("bold"), {10, PdfFace::Bold, kPdfBlack, 0.5f}),
                               text(QStringLiteral("oblique"), {10, PdfFace::Oblique, kPdfBlack, 0}))));
    const PdfProbe probe(document.toPdf());
    QVERIFY2(probe.info().contains(QStringLiteral("595.28 x 841.89 pts")), qPrintable(probe.info()));
    const QString fonts = probe.fonts();
    // The space after the plain name keeps it from being satisfied by "Helvetica-Bold" or
    // "Helvetica-Oblique".
    for (const char* name : {"Helvetica ", "Helvetica-Bold", "Helvetica-Oblique"})
        QVERIFY2(fonts.contains(QLatin1String(name)), qPrintable(fonts));
    // Skips the two heading lines of the listing and takes one line for each of the three faces.
    for (const QString& line : fonts.split(u'\n').mid(2, 3)) {
        QVERIFY2(line.contains(QStringLiteral("Type 1")) && line.contains(QStringLiteral("WinAnsi")), qPrintable(line));
        // The three neighbouring "no" entries are the embedded, subset and Unicode map columns.
        QVERIFY2(line.contains(QRegularExpression(QStringLiteral("\\bno\\s+no\\s+no\\b"))), qPrintable(line));
    }
}

void PdfLayoutTest::rowWidthsBackgroundsAndCorners()
{
    // 400 wide: 100 fixed, gap 20, two flex shares of (400 - 100 - 40) / 2 = 130 each.
    PdfDocument document({440, 140, PdfInsets::all(20)});
    // With the margin of 20 the boxes cover x 20 to 120, 140 to 270 and 290 to 420, and y 20 to
    // 120. The pixels below are picked from these ranges.
    document.add(row(items(fixed(100, box(PdfBoxStyle().fill(kRed).rounded(20).tall(100), empty())),
                           flex(1, box(PdfBoxStyle().fill(kGreen).stroke(4, kBlue).tall(100), empty())),
                           flex(1, box(PdfBoxStyle().fill(kBlue).tall(100), empty()))),
                     20));
    const PdfProbe probe(document.toPdf());
    const QImage page = probe.render(1, QStringLiteral("pdf_layout_row"));
    // One pixel per point, so layout coordinates serve directly as pixel coordinates.
    QCOMPARE(page.size(), QSize(440, 140));
    QVERIFY(near(page.pixelColor(70, 70), kRed));
    // The corner arc has its centre at (40, 40) and radius 20; this pixel is about 26 away from
    // the centre and so outside the box.
    QVERIFY(near(page.pixelColor(21, 21), kPdfWhite));  // the rounded corner leaves the page showing
    QVERIFY(near(page.pixelColor(119, 70), kRed));
    QVERIFY(near(page.pixelColor(130, 70), kPdfWhite));  // the gap
    QVERIFY(near(page.pixelColor(142, 22), kBlue));      // border inside the box edge
    QVERIFY(near(page.pixelColor(205, 70), kGreen));
    QVERIFY(near(page.pixelColor(280, 70), kPdfWhite));
    QVERIFY(near(page.pixelColor(350, 70), kBlue));
    QVERIFY(near(page.pixelColor(425, 70), kPdfWhite));
}

void PdfLayoutTest::blocksStayWholeAndMoveToNextPage()
{
    // Body height 180: 100 fits, the next 100 does not and moves; its 30 above is dropped there,
    // so the third fits below it on page 2 with its gap.
    PdfDocument document = smallDocument();
    document.add(fixedBlock(100, QStringLiteral("FIRST")));
    document.add(fixedBlock(100, QStringLiteral("SECOND")), 30);
    // 100 + 30 + 50 is exactly the body height of 180, so a block that fills the page to the end
    // must still count as fitting.
    document.add(fixedBlock(50, QStringLiteral("THIRD")), 30);
    document.add(fixedBlock(500, QStringLiteral("HUGE")));
    const PdfProbe probe(document.toPdf());
    QCOMPARE(probe.pages(), 3);
    QCOMPARE(probe.text(1).simplified(), QStringLiteral("FIRST"));
    QCOMPARE(probe.text(2).simplified(), QStringLiteral("SECOND THIRD"));
    QCOMPARE(probe.text(3).simplified(), QStringLiteral("HUGE"));  // taller than a page: cut off, not lost
}

void PdfLayoutTest::tallTableBreaksBetweenRowsWithHeading()
{
    const int count = 40;
    std::vector<std::vector<PdfBlockPtr>> rows;
    for (int i = 1; i <= count; ++i)
        rows.push_back(blocks(text(QStringLiteral("R%1").arg(i), kBody),
                              text(QStringLiteral("wraps onto a second line"), kBody)));
    PdfTableStyle style{.columnWeights = {1, 2},
                        .border = PdfStroke{0.6f, kBlue},
                        .radius = 6,
                        .headingBackground = kGreen,
                        .headingInsets = PdfInsets::all(4),
                        .cellInsets = PdfInsets::all(4),
                        .rowBackgrounds = {kPdfWhite, PdfColor::hex(0xF1F5F9)},
                        .rowRule = PdfStroke{0.5f, kBlue}};
    auto table = std::make_unique<PdfTable>(
        style, blocks(text(QStringLiteral("HEAD"), kBody), text(QStringLiteral("Text"), kBody)), std::move(rows));
    PdfDocument document = smallDocument();
    // The intro and the gap of 10 leave 50 of the 180 high body. The table must start in that
    // space, since the loop below expects its heading on page 1 too.
    document.add(fixedBlock(120, QStringLiteral("INTRO")));
    document.add(std::move(table), 10);

    const PdfProbe probe(document.toPdf());
    const int pages = probe.pages();
    // A loose lower bound: each row needs at least 12 for text and 8 for insets, so 40 rows take
    // 800 or more, which is over four bodies of 180.
    QVERIFY(pages > 3);
    QString previous;
    int seen = 0;
    for (int page = 1; page <= pages; ++page) {
        const QString printed = probe.text(page);
        QVERIFY2(printed.contains(QStringLiteral("HEAD")), qPrintable(printed));
        const QRegularExpression rowTag(QStringLiteral("\\bR(\\d+)\\b"));
        for (auto match = rowTag.globalMatch(printed); match.hasNext();) {
            // The counter runs on across pages, so a row that is skipped or repeated at a page
            // break fails here.
            QCOMPARE(match.next().captured(1).toInt(), ++seen);  // each row once, in order
        }
        // Every row is whole: its second line is printed on the page that holds its first.
        QCOMPARE(printed.count(QStringLiteral("second line")), printed.count(rowTag));
    }
    // Catches rows missing from the end of the table, which the loop cannot notice.
    QCOMPARE(seen, count);
    QVERIFY(probe.text(1).contains(QStringLiteral("INTRO")));
    probe.render(2, QStringLiteral("pdf_layout_table_page2"));
}

void PdfLayoutTest::headerAndFooterKnowPageAndCount()
{
    PdfDocument document = smallDocument();
    // Returning null means no header, and then the page keeps that space for its body.
    document.setHeader([](const PdfPageInfo& page) -> PdfBlockPtr {
        if (page.number == 1)
            return nullptr;
        return text(QStringLiteral("Continued %1").arg(page.number), kBody);
    });
    // The count must already be the final total when the footer of page 1 is made, so it cannot be
    // a running number.
    document.setFooter([](const PdfPageInfo& page) {
        return text(QStringLiteral("Page %1 of %2").arg(page.number).arg(page.count), kBody, PdfAlign::End);
    });
    // Two blocks take 140 and a third would need 210, so the pages hold B0 and B1, B2 and B3, then
    // B4 alone.
    for (int i = 0; i < 5; ++i)
        document.add(fixedBlock(70, QStringLiteral("B%1").arg(i)));
    const PdfProbe probe(document.toPdf());
    // Body 168 on page 1 (two blocks), 156 under a header after that (two blocks).
    QCOMPARE(probe.pages(), 3);
    QCOMPARE(document.pageCount(), 3);
    for (int page = 1; page <= 3; ++page) {
        const QString printed = probe.text(page).simplified();
        QVERIFY2(printed.contains(QStringLiteral("Page %1 of 3").arg(page)), qPrintable(printed));
        // Compares both ways: the header must be present on later pages and absent from page 1.
        QCOMPARE(printed.contains(QStringLiteral("Continued")), page > 1);
    }
    QVERIFY(probe.text(3).contains(QStringLiteral("Continued 3")));
    QVERIFY(probe.text(3).contains(QStringLiteral("B4")));
}

void PdfLayoutTest::imagesFromBytes()
{
    struct Case {
        const char* name;
        QByteArray bytes;
        int images;  // image lines of pdfimages -list, soft masks included
    };
    // The alpha picture counts twice because its transparency is stored as a separate soft mask.
    // The fourth case begins with a genuine PNG signature, so recognising the signature is not
    // enough to accept the bytes.
    const QList<Case> cases{{"png", imageFile("PNG"), 1},
                            {"png with alpha", imageFile("PNG", true), 2},
                            {"jpeg", imageFile("JPG"), 1},
                            {"not an image", QByteArray("\x89PNG\r\n\x1a\n garbage", 16), 0},
                            {"empty", QByteArray(), 0}};
    for (const Case& entry : cases) {
        auto picture = std::make_unique<PdfImage>(entry.bytes, 60, 60);
        // Has to be asked before the picture is moved into the box below.
        QCOMPARE(picture->isNull(), entry.images == 0);
        PdfDocument document({200, 200, PdfInsets::all(10)});
        document.add(box(PdfBoxStyle().fill(kGreen).rounded(8).pad(PdfInsets::all(4)).sized(100, 100),
                         std::move(picture)));
        // Shows that a picture that could not be read does not keep later blocks from printing.
        document.add(text(QStringLiteral("after"), kBody));
        const PdfProbe probe(document.toPdf());
        QVERIFY2(probe.text().contains(QStringLiteral("after")), entry.name);
        const QStringList lines = probe.images().split(u'\n', Qt::SkipEmptyParts);
        // The listing begins with two heading lines, which are there even when it names no image.
        QCOMPARE(lines.size() - 2, entry.images);
        if (entry.images > 0) {
            // The first pixel is only required not to be green, because the cases differ in colour
            // and the half transparent red mixes with the box behind it. The second lies above the
            // scaled picture, where the box must show.
            const QImage page = probe.render(1, QStringLiteral("pdf_layout_image"));
            // 40x20 scaled to fit 92x92 and centred: 92x46 from y 37 to 83.
            QVERIFY2(!near(page.pixelColor(60, 60), kGreen), entry.name);
            QVERIFY2(near(page.pixelColor(60, 30), kGreen), entry.name);
        }
    }
}

// The moc include that follows is needed because the Q_OBJECT class is defined in a .cpp file, and
// it must come after the class definition.
QTEST_MAIN(PdfLayoutTest)
#include "test_pdf_layout.moc"
