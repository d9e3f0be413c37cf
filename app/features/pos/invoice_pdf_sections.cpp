/*
 * Lays out the A4 tax invoice as PDF blocks: header band, details and customer boxes, line table,
 * payments beside totals, footer text, and the banner and footer that repeat on pages. Each public
 * block function reads what it is given and returns a new block that the caller owns, so they can
 * be called in any order and share nothing but the colours and the small helpers above them. Where
 * an optional part is absent, a null block is passed in its place or the part is not added at all.
 * The table's number columns show bare two-decimal amounts; tenders, totals and tax components go
 * through printedMoney.
 */
#include "features/pos/invoice_pdf_sections.h"

#include "core/format/date_format.h"
#include "core/pdf/pdf_logo_tile.h"
#include "core/pdf/pdf_table.h"
#include "core/pdf/pdf_text.h"
#include "features/pos/invoice_detail.h"

#include <QStringList>

namespace trovel::invoice_pdf {

using namespace trovel::pdf;

namespace {

// Dark teal fills the header band and the grand total, and teal the table heading; mint and light
// slate are the pale backgrounds behind dark text.
constexpr PdfColor kDarkTeal = PdfColor::hex(0x0F766E);
constexpr PdfColor kTeal = PdfColor::hex(0x0D9488);
constexpr PdfColor kMint = PdfColor::hex(0xECFDF9);
constexpr PdfColor kLightSlate = PdfColor::hex(0xF1F5F9);
constexpr PdfColor kRuleGrey = PdfColor::hex(0xE2E8F0);
constexpr PdfColor kInk = PdfColor::hex(0x0F172A);
constexpr PdfColor kDarkGrey = PdfColor::hex(0x475569);
constexpr PdfColor kGrey = PdfColor::hex(0x64748B);
constexpr PdfColor kRed = PdfColor::hex(0xDC2626);
constexpr PdfColor kWhite = kPdfWhite;

// Used both as the size asked of the logo tile and as the width of its column in the header, so
// the two stay equal.
constexpr float kLogoTile = 56;

// Takes the colour before the face, the other way round from PdfTextStyle's own field order, so
// that the many regular texts can leave out the face.
PdfTextStyle style(float size, PdfColor color, PdfFace face = PdfFace::Regular, float letterSpacing = 0)
{
    return {size, face, color, letterSpacing};
}

// Treats an empty text like a missing one, so that no label such as "Ph: " is printed with nothing
// after it.
bool filled(const std::optional<QString>& value) { return value && !value->isEmpty(); }

// Matches the status code exactly, case included. Any other code falls through to red, so a new
// status prints as red until it gets a branch here.
PdfColor statusColour(const QString& status)
{
    if (status == QLatin1String("PAID"))
        return PdfColor::hex(0x16A34A);
    if (status == QLatin1String("PARTIAL"))
        return PdfColor::hex(0xD97706);
    if (status == QLatin1String("CREDIT"))
        return PdfColor::hex(0x4F46E5);
    if (status == QLatin1String("REFUNDED"))
        return PdfColor::hex(0x64748B);
    return kRed;
}

// The label column has a fixed width of 62, so the values of successive lines start at the same
// place however long their labels are.
PdfBlockPtr detailLine(const QString& label, const QString& value)
{
    return box(PdfBoxStyle().pad(PdfInsets{0, 0, 0, 3}),
               row(items(fixed(62, text(label, style(8.5f, kGrey))),
                         flex(1, text(value, style(8.5f, kInk, PdfFace::Bold))))));
}

// The label takes all the width that the value leaves, which pushes the amounts of successive rows
// to the same right edge. The colours are parameters so that the discount row can stand out.
PdfBlockPtr amountRow(const QString& label, const QString& value, PdfColor labelColour = kDarkGrey,
                      PdfColor valueColour = kInk)
{
    return box(PdfBoxStyle().pad(PdfInsets{0, 3, 0, 3}),
               row(items(flex(1, text(label, style(9, labelColour))), natural(text(value, style(9, valueColour)))),
                   8));
}

PdfBlockPtr cell(const QString& content, PdfFace face = PdfFace::Regular)
{
    return text(content, style(8, kInk, face));
}

// Gives one line for each tax component, as type, rate and amount: type "CGST", rate 9 and amount
// 45 give "CGST 9.00%: Rs. 45.00". A line without a breakdown gives a plain "0.00", so the cell is
// not left blank.
QString taxText(const InvoiceLineDetail& line)
{
    if (line.taxBreakdown.empty())
        return QStringLiteral("0.00");
    QStringList components;
    // The amount is kept whole on its line: a narrow cell breaks after the rate, never inside "Rs. 0.00".
    for (const InvoiceLineTax& tax : line.taxBreakdown)
        components << tax.taxType + u' ' + twoDecimals(tax.rate) + QStringLiteral("%: ")
                          + printedMoney(tax.amount).replace(u' ', QChar(0x00A0));
    return components.join(u'\n');
}

}  // namespace

// Gives a bare number without a currency sign: 12.5 becomes "12.50". paymentsAndTotals also
// compares the result with "0.00" to find amounts that would print as zero.
QString twoDecimals(const Decimal& amount) { return amount.toFixed(2); }

// Sets the optional logo, the store's identity and the invoice title side by side on a dark band.
// The identity takes the width that the other parts leave.
PdfBlockPtr headerBand(const InvoiceDetail& invoice)
{
    const InvoiceStoreDetail& store = invoice.store;
    const bool hasTradeName = filled(store.tradeName);

    // Only details that have a text are added, so the contact line has no empty labels and closes
    // up around whatever is missing.
    std::vector<PdfBlockPtr> contacts;
    if (filled(store.phone))
        contacts.push_back(text(QStringLiteral("Ph: ") + *store.phone, style(8, kWhite)));
    if (filled(store.email))
        contacts.push_back(text(*store.email, style(8, kWhite)));
    if (filled(store.gstin))
        contacts.push_back(text(QStringLiteral("GSTIN: ") + *store.gstin, style(8, kWhite)));
    if (filled(store.fssaiLicenseNo))
        contacts.push_back(text(QStringLiteral("FSSAI: ") + *store.fssaiLicenseNo, style(8, kWhite)));

    // The trade name is the headline when there is one, else the legal name. The legal name gets
    // its own smaller line only beside a different trade name, so a store that uses one name for
    // both prints it once.
    PdfBlockPtr identity = column(blocks(
        text(hasTradeName ? *store.tradeName : store.legalName, style(20, kWhite, PdfFace::Bold)),
        hasTradeName && *store.tradeName != store.legalName ? text(store.legalName, style(9, kWhite)) : nullptr,
        gap(6), text(store.fullAddress(), style(8.5f, kWhite)), gap(3), wrap(std::move(contacts), 14, 2)));

    // The number stands right-aligned under the "TAX INVOICE" plate, which is itself aligned to
    // the end, so both share the band's right edge.
    PdfBlockPtr title = column(blocks(
        aligned(PdfAlign::End,
                box(PdfBoxStyle().fill(kWhite).rounded(4).pad(PdfInsets::symmetric(12, 6)),
                    text(QStringLiteral("TAX INVOICE"), style(11, kDarkTeal, PdfFace::Bold, 0.6f)))),
        gap(8),
        text(QStringLiteral("# ") + invoice.invoiceNumber, style(13, kWhite, PdfFace::Bold), PdfAlign::End)));

    std::vector<PdfRowItem> parts;
    // When no logo block comes back, neither the tile nor its gap of 14 is added, and the identity
    // starts at the band's left padding.
    if (PdfBlockPtr logo = pdfLogoTile(invoice.store.logoDataUri, kLogoTile, 4)) {
        parts.push_back(fixed(kLogoTile, std::move(logo)));
        parts.push_back(fixed(14, empty()));
    }
    parts.push_back(flex(1, std::move(identity)));
    parts.push_back(fixed(12, empty()));
    // The title keeps its natural width, so a long store name or address has to fit into what is
    // left rather than squeeze the invoice number.
    parts.push_back(natural(std::move(title)));
    return box(PdfBoxStyle().fill(kDarkTeal).pad(PdfInsets{28, 24, 28, 20}),
               row(std::move(parts), 0, PdfCrossAlign::Center));
}

// Puts the invoice's details and its customer in two boxes of equal share, 14 apart.
PdfBlockPtr detailsAndParties(const InvoiceDetail& invoice)
{
    // The date line appears only when the invoice has a finalised time. The badge prints the
    // status code as it stands, on the colour that statusColour picks for it.
    PdfBlockPtr details = box(
        PdfBoxStyle().fill(kLightSlate).stroke(0.6f, kRuleGrey).rounded(6).pad(PdfInsets::all(12)),
        column(blocks(
            text(QStringLiteral("INVOICE DETAILS"), style(8, kGrey, PdfFace::Bold, 0.5f)), gap(6),
            detailLine(QStringLiteral("Invoice No."), invoice.invoiceNumber),
            invoice.finalizedAt ? detailLine(QStringLiteral("Date"), formatDateTime(*invoice.finalizedAt)) : nullptr,
            gap(4),
            aligned(PdfAlign::Start,
                    box(PdfBoxStyle().fill(statusColour(invoice.paymentStatus)).rounded(3).pad(
                            PdfInsets::symmetric(8, 3)),
                        text(invoice.paymentStatus, style(8.5f, kWhite, PdfFace::Bold, 0.4f)))))));

    // "Walk-in Customer" stands in when the invoice carries no customer name.
    PdfBlockPtr billTo = box(
        PdfBoxStyle().fill(kWhite).stroke(0.8f, kTeal).rounded(6).pad(PdfInsets::all(12)),
        column(blocks(text(QStringLiteral("BILL TO"), style(8, kTeal, PdfFace::Bold, 0.5f)), gap(6),
                      text(invoice.customerName.value_or(QStringLiteral("Walk-in Customer")),
                           style(12, kInk, PdfFace::Bold)))));

    // Side by side boxes of one height read as one band.
    return row(items(flex(1, std::move(details)), flex(1, std::move(billTo))), 14, PdfCrossAlign::Stretch);
}

// Builds a heading row and one row for each invoice line. The nine headings, the nine cells of a
// row and the nine column weights belong together by position, so a column must be added, moved or
// removed in all three.
PdfBlockPtr lineTable(const InvoiceDetail& invoice)
{
    std::vector<PdfBlockPtr> heading;
    for (const char* title : {"#", "Item", "HSN", "Qty", "Rate", "Disc", "Taxable", "Tax", "Total"})
        heading.push_back(text(QString::fromLatin1(title), style(8, kWhite, PdfFace::Bold)));

    std::vector<std::vector<PdfBlockPtr>> rows;
    rows.reserve(invoice.lines.size());
    // Raised before it is printed, so the first line is number 1.
    int position = 0;
    for (const InvoiceLineDetail& line : invoice.lines) {
        // The item cell mixes two styles in one text: the product name on its own line, then the
        // SKU and the unit code, with only the unit in bold. The bold style is a copy of the body
        // style, so size and colour stay the same. Quantity is printed through toPlainString
        // rather than cut to two decimals as the amounts are.
        const PdfTextStyle body = style(8, kInk);
        PdfTextStyle bold = body;
        bold.face = PdfFace::Bold;
        rows.push_back(blocks(
            cell(QString::number(++position)),
            std::make_unique<PdfText>(std::vector<PdfSpan>{{line.productName + u'\n', body},
                                                           {line.sku + QStringLiteral(" . "), body},
                                                           {line.uomCode, bold}}),
            cell(line.hsn.value_or(QStringLiteral("-"))), cell(line.quantity.toPlainString()),
            cell(twoDecimals(line.unitPrice)), cell(twoDecimals(line.discountAmount)),
            cell(twoDecimals(line.taxableValue)), cell(taxText(line)),
            cell(twoDecimals(line.lineTotal), PdfFace::Bold)));
    }

    // The weights are shares, not widths. They add up to 930, so Item gets 230 / 930, about a
    // quarter of the table, and Tax gets 150 / 930, about a sixth, as its cell holds the longest
    // amounts.
    PdfTableStyle look{.columnWeights = {40, 230, 90, 70, 90, 70, 95, 150, 95},
                       .border = PdfStroke{0.6f, kRuleGrey},
                       .radius = 6,
                       .headingBackground = kTeal,
                       .headingInsets = {6, 8, 6, 8},
                       .cellInsets = PdfInsets::symmetric(6, 7),
                       .rowBackgrounds = {kWhite, kLightSlate},
                       .rowRule = PdfStroke{0.5f, kRuleGrey}};
    // The style, heading and rows are moved into the table, so none of them may be used after
    // this.
    return std::make_unique<PdfTable>(std::move(look), std::move(heading), std::move(rows));
}

// Puts the tenders in a box on the left and the totals in a box on the right. Both lists are
// filled first, because the optional rows depend on the invoice, and are then moved into their
// columns.
PdfBlockPtr paymentsAndTotals(const InvoiceDetail& invoice)
{
    std::vector<PdfBlockPtr> payments
        = blocks(text(QStringLiteral("PAYMENT DETAILS"), style(8, kGrey, PdfFace::Bold, 0.5f)), gap(8));
    // Each tender becomes one row, in the invoice's order, with its method on a mint badge and its
    // amount at the right end. Two tenders of the same method stay two rows.
    for (const InvoiceTenderDetail& tender : invoice.tenders) {
        payments.push_back(box(
            PdfBoxStyle().pad(PdfInsets{0, 3, 0, 3}),
            row(items(natural(box(PdfBoxStyle().fill(kMint).rounded(3).pad(PdfInsets::symmetric(8, 3)),
                                  text(tender.method, style(8, kDarkTeal, PdfFace::Bold)))),
                      flex(1, text(printedMoney(tender.amount), style(9.5f, kInk, PdfFace::Bold), PdfAlign::End))),
                8, PdfCrossAlign::Center)));
    }
    // Keeps the box from standing empty under its heading when the invoice has no tenders.
    if (invoice.tenders.empty())
        payments.push_back(text(QStringLiteral("No tender recorded"), style(9, kGrey)));

    std::vector<PdfBlockPtr> totals;
    totals.push_back(amountRow(QStringLiteral("Subtotal"), printedMoney(invoice.subtotal)));
    // The test is made on the printed text, so a discount of 0.004, which prints as "0.00", gives
    // no row. The minus sign is added here, so discountTotal is taken to be the positive amount
    // that was deducted.
    if (twoDecimals(invoice.discountTotal) != QLatin1String("0.00"))
        totals.push_back(amountRow(QStringLiteral("Discount"), u'-' + printedMoney(invoice.discountTotal), kRed, kRed));
    totals.push_back(amountRow(QStringLiteral("Taxable Total"), printedMoney(invoice.taxableTotal)));
    totals.push_back(amountRow(QStringLiteral("Tax Total"), printedMoney(invoice.taxTotal)));
    // Left out by the same printed-zero test as the discount. No sign is added here, because
    // rounding can go either way and the amount carries its own.
    if (twoDecimals(invoice.roundingAmount) != QLatin1String("0.00"))
        totals.push_back(amountRow(QStringLiteral("Rounding"), printedMoney(invoice.roundingAmount)));
    totals.push_back(gap(4));
    totals.push_back(gap(4));
    // The grand total has its own filled box instead of an amountRow, with larger type for the
    // amount than for its label.
    totals.push_back(box(PdfBoxStyle().fill(kDarkTeal).rounded(5).pad(PdfInsets::symmetric(10, 9)),
                         row(items(flex(1, text(QStringLiteral("GRAND TOTAL"),
                                                style(10.5f, kWhite, PdfFace::Bold, 0.4f))),
                                   natural(text(printedMoney(invoice.grandTotal),
                                                style(12.5f, kWhite, PdfFace::Bold)))),
                             8, PdfCrossAlign::Center)));

    // The totals column is fixed at 230 and the gap at 16, and the payments box takes the rest.
    // Start alignment lets each box keep its own height, unlike the stretched boxes of
    // detailsAndParties.
    return row(
        items(flex(1, box(PdfBoxStyle().fill(kWhite).stroke(0.6f, kRuleGrey).rounded(6).pad(PdfInsets::all(14)),
                          column(std::move(payments)))),
              fixed(16, empty()),
              fixed(230, box(PdfBoxStyle().fill(kLightSlate).stroke(0.6f, kRuleGrey).rounded(6).pad(PdfInsets::all(14)),
                             column(std::move(totals))))),
        0, PdfCrossAlign::Start);
}

// Prints the text it is given, centred in a bordered band. Nothing here checks for an empty text,
// so whether the band is wanted is the caller's decision.
PdfBlockPtr footerBand(const QString& footer)
{
    return box(PdfBoxStyle().fill(kMint).stroke(0.5f, kTeal).rounded(6).pad(PdfInsets::symmetric(16, 12)),
               text(footer, style(9.5f, kDarkTeal, PdfFace::Oblique), PdfAlign::Center));
}

// Repeats the invoice number and the store's name, so that a loose later page can be matched to
// its invoice. The side padding of 28 equals that of the header band and the page footer, which
// keeps their texts in line.
PdfBlockPtr continuationBanner(const InvoiceDetail& invoice)
{
    const InvoiceStoreDetail& store = invoice.store;
    return box(
        PdfBoxStyle().fill(kMint).pad(PdfInsets{28, 10, 28, 10}),
        row(items(flex(1, text(QStringLiteral("Invoice ") + invoice.invoiceNumber + QStringLiteral(" (contd.)"),
                               style(9, kDarkTeal, PdfFace::Bold))),
                  natural(text(store.tradeName.value_or(store.legalName), style(9, kDarkGrey)))),
            12, PdfCrossAlign::Center));
}

// The rule lies outside the padded box and so runs wider than the text beneath it. The page's
// number and the page count come from the caller: 2 and 3 print as "Page 2 of 3".
PdfBlockPtr pageFooter(const PdfPageInfo& page)
{
    return column(blocks(
        rule({0.6f, kRuleGrey}),
        box(PdfBoxStyle().pad(PdfInsets{28, 8, 28, 8}),
            row(items(flex(1, text(QStringLiteral("This is a computer-generated invoice."), style(7.5f, kGrey))),
                      natural(text(QStringLiteral("Page %1 of %2").arg(page.number).arg(page.count),
                                   style(7.5f, kGrey)))),
                12))));
}

}  // namespace trovel::invoice_pdf
