/*
 * Lays one payment's data out as a single A5 page and returns it as PDF bytes. Small builders each
 * turn a part of the data into a block, and buildReceiptPdf stacks them: the header band across
 * the full page width, then the padded body. When the store has a footer text, the other pieces
 * are measured first, since the footer gets only the height they leave. Only after that are they
 * moved into the columns the document draws. Nothing is kept between calls.
 */
#include "features/customers/receipt_pdf.h"

#include "core/format/date_format.h"
#include "core/pdf/pdf_document.h"
#include "core/pdf/pdf_logo_tile.h"
#include "core/pdf/pdf_text.h"
#include "core/pdf/printed_money.h"
#include "features/customers/payment_receipt_data.h"

#include <QStringList>

#include <cmath>

namespace trovel {

using namespace trovel::pdf;

namespace {

constexpr float kPageWidth = 419.53f;  // A5 portrait
constexpr float kPageHeight = 595.28f;
constexpr PdfInsets kBodyPadding{24, 16, 24, 20};
constexpr float kFooterTextSize = 9;
// Together with kFooterTextSize this gives 9 * 1.2 = 10.8 points for a footer line. If the spacing
// differs from the one PdfText uses, the number of footer lines worked out in buildReceiptPdf no
// longer fits the page.
constexpr float kLineSpacing = 1.2f;  // as PdfText lays lines out

constexpr PdfColor kDarkTeal = PdfColor::hex(0x0F766E);
constexpr PdfColor kTeal = PdfColor::hex(0x0D9488);
constexpr PdfColor kInk = PdfColor::hex(0x0F172A);
constexpr PdfColor kSlate = PdfColor::hex(0x475569);
constexpr PdfColor kGrey = PdfColor::hex(0x64748B);
constexpr PdfColor kAmber = PdfColor::hex(0xD97706);
constexpr PdfColor kCardGrey = PdfColor::hex(0xF1F5F9);
constexpr PdfColor kRuleGrey = PdfColor::hex(0xE2E8F0);
constexpr PdfColor kMint = PdfColor::hex(0xECFDF9);
constexpr PdfColor kWhite = kPdfWhite;

PdfTextStyle style(float size, PdfColor color, PdfFace face = PdfFace::Regular, float letterSpacing = 0)
{
    return {size, face, color, letterSpacing};
}

// An empty text counts as absent, so optional parts of the receipt leave no blank line or bare
// label behind.
bool filled(const std::optional<QString>& value) { return value && !value->isEmpty(); }

// The comparison is exact, so "cash" in lower case gets the amber of the other codes, as does a
// code added by the server later.
PdfColor methodColour(const QString& method)
{
    if (method == QLatin1String("CASH"))
        return kTeal;
    if (method == QLatin1String("BANK"))
        return PdfColor::hex(0x4F46E5);
    if (method == QLatin1String("UPI"))
        return PdfColor::hex(0x7C3AED);
    return kAmber;
}

PdfBlockPtr headerBand(const StoreProfile& store)
{
    // The address and phone are optional lines: when one is missing, a null block takes its place
    // in the list instead of an empty text.
    const QString address = receiptAddress(store);
    PdfBlockPtr identity = column(blocks(
        textLines(filled(store.tradeName) ? *store.tradeName : store.legalName, style(16, kWhite, PdfFace::Bold), 2),
        gap(4), address.isEmpty() ? nullptr : textLines(address, style(7.5f, kWhite), 2),
        filled(store.phone) ? textLines(QStringLiteral("Ph: ") + *store.phone, style(7.5f, kWhite), 1) : nullptr));
    PdfBlockPtr title = box(PdfBoxStyle().fill(kWhite).rounded(4).pad(PdfInsets::symmetric(10, 5)),
                            text(QStringLiteral("PAYMENT RECEIPT"), style(9, kDarkTeal, PdfFace::Bold, 0.4f)));

    std::vector<PdfRowItem> parts;
    // The logo joins the row only when a tile could be made from it. Without one the row starts
    // with the store's identity, which then also gets the logo's 44 points.
    if (PdfBlockPtr logo = pdfLogoTile(store.logoDataUri, 44, 3))
        parts.push_back(fixed(44, std::move(logo)));
    parts.push_back(flex(1, std::move(identity)));
    parts.push_back(natural(std::move(title)));
    return box(PdfBoxStyle().fill(kDarkTeal).pad({24, 22, 24, 18}), row(std::move(parts), 12, PdfCrossAlign::Start));
}

PdfBlockPtr metaRow(const PaymentReceiptData& data)
{
    PdfBlockPtr number = column(blocks(text(QStringLiteral("Receipt No."), style(7.5f, kGrey)),
                                       text(data.receiptNumber(), style(10, kInk, PdfFace::Bold))));
    PdfBlockPtr date =
        column(blocks(text(QStringLiteral("Date"), style(7.5f, kGrey), PdfAlign::End),
                      text(formatDateTime(data.receivedAt), style(10, kInk, PdfFace::Bold), PdfAlign::End)));
    return row(items(flex(1, std::move(number)), natural(std::move(date))), 12);
}

PdfBlockPtr receivedFromCard(const PaymentReceiptData& data)
{
    // The code comes first and the phone follows after a dot only when there is one, so a customer
    // without a phone shows no trailing separator.
    QString contact = data.customerCode;
    if (filled(data.customerPhone))
        contact += QStringLiteral("  ·  ") + *data.customerPhone;
    return box(PdfBoxStyle().fill(kWhite).stroke(0.8f, kTeal).rounded(6).pad(PdfInsets::all(12)),
               column(blocks(text(QStringLiteral("RECEIVED FROM"), style(7.5f, kTeal, PdfFace::Bold, 0.5f)), gap(5),
                             textLines(data.customerName, style(12.5f, kInk, PdfFace::Bold), 2), gap(2),
                             textLines(contact, style(8.5f, kSlate), 2))));
}

PdfBlockPtr amountBanner(const PaymentReceiptData& data)
{
    return box(PdfBoxStyle().fill(kDarkTeal).rounded(8).pad(PdfInsets::all(14)),
               row(items(flex(1, text(QStringLiteral("AMOUNT RECEIVED"), style(10, kWhite, PdfFace::Bold, 0.5f))),
                         natural(text(printedMoney(data.amount), style(20, kWhite, PdfFace::Bold)))),
                   12, PdfCrossAlign::Center));
}

// A label at the left and its value at the right, 3 points above and below.
PdfBlockPtr labelledRow(const QString& label, PdfTextStyle labelStyle, PdfBlockPtr value)
{
    return box(PdfBoxStyle().pad({0, 3, 0, 3}),
               row(items(natural(text(label, labelStyle)), flex(1, std::move(value))), 12, PdfCrossAlign::Center));
}

PdfBlockPtr detailsCard(const PaymentReceiptData& data)
{
    const PdfTextStyle label = style(9, kGrey);
    const PdfTextStyle value = style(9, kInk, PdfFace::Bold);
    // The method is printed as the code the data holds, on one line, so an unknown code still
    // appears in its pill.
    PdfBlockPtr pill = box(PdfBoxStyle().fill(methodColour(data.method)).rounded(3).pad(PdfInsets::symmetric(8, 3)),
                           textLines(data.method, style(8, kWhite, PdfFace::Bold), 1));
    std::vector<PdfBlockPtr> rows;
    rows.push_back(labelledRow(QStringLiteral("Payment Method"), label, aligned(PdfAlign::End, std::move(pill))));
    // Reference and receiver get a row only when filled, so the card grows from one row to at most
    // three. That varying height is one reason the footer's room is measured rather than fixed.
    if (filled(data.reference)) {
        rows.push_back(
            labelledRow(QStringLiteral("Reference"), label, textLines(*data.reference, value, 3, PdfAlign::End)));
    }
    if (filled(data.receivedBy)) {
        rows.push_back(
            labelledRow(QStringLiteral("Received By"), label, textLines(*data.receivedBy, value, 2, PdfAlign::End)));
    }
    return box(PdfBoxStyle().fill(kCardGrey).stroke(0.6f, kRuleGrey).rounded(6).pad(PdfInsets::all(12)),
               column(std::move(rows)));
}

PdfBlockPtr balanceCard(const PaymentReceiptData& data)
{
    const PdfTextStyle label = style(9, kSlate);
    const PdfTextStyle value = style(9, kInk);
    // Only a balance above zero, money still owed, is amber. Zero and a negative balance, where
    // the customer has paid ahead, are both teal.
    const PdfColor closing = data.newBalance > Decimal(0) ? kAmber : kTeal;
    const PdfTextStyle closingStyle = style(9, closing, PdfFace::Bold);
    // The three figures are printed as the data gives them; the new balance is not worked out here
    // from the other two. The minus sign before the amount is added for print only.
    return box(PdfBoxStyle().fill(kWhite).stroke(0.6f, kRuleGrey).rounded(6).pad(PdfInsets::all(12)),
               column(blocks(
                   labelledRow(QStringLiteral("Previous Outstanding"), label,
                               text(printedMoney(data.previousBalance), value, PdfAlign::End)),
                   labelledRow(QStringLiteral("Amount Received"), label,
                               text(u'-' + printedMoney(data.amount), value, PdfAlign::End)),
                   box(PdfBoxStyle().pad({0, 4, 0, 4}), rule({1, kRuleGrey})),
                   labelledRow(QStringLiteral("New Outstanding Balance"), closingStyle,
                               text(printedMoney(data.newBalance), closingStyle, PdfAlign::End)))));
}

PdfBlockPtr footerBand(const QString& footer, int maxLines)
{
    return box(PdfBoxStyle().fill(kMint).stroke(0.5f, kTeal).rounded(6).pad(PdfInsets::symmetric(12, 10)),
               textLines(footer, style(kFooterTextSize, kDarkTeal, PdfFace::Oblique), maxLines, PdfAlign::Center));
}

// Adds up the heights the pieces take when laid out at this width. Call it before the pieces are
// moved into a column, as a moved-from pointer is null and cannot be measured.
float heightOf(std::vector<PdfBlockPtr>& pieces, float width)
{
    float height = 0;
    for (PdfBlockPtr& piece : pieces)
        height += piece->heightFor(width);
    return height;
}

}  // namespace

// Unset and empty parts are skipped before joining, so "12 Main Road", no second line and the city
// "Pune" give "12 Main Road, Pune" without a doubled comma. With no part set the result is empty,
// and headerBand then shows no address.
QString receiptAddress(const StoreProfile& store)
{
    const std::optional<QString> parts[] = {store.addressLine1, store.addressLine2, store.city, store.stateCode,
                                            store.postalCode};
    QStringList shown;
    for (const std::optional<QString>& part : parts) {
        if (filled(part))
            shown << *part;
    }
    return shown.join(QStringLiteral(", "));
}

QByteArray buildReceiptPdf(const PaymentReceiptData& data)
{
    const float bodyWidth = kPageWidth - kBodyPadding.horizontal();
    PdfBlockPtr header = headerBand(data.store);
    std::vector<PdfBlockPtr> body = blocks(metaRow(data), gap(14), receivedFromCard(data), gap(14), amountBanner(data),
                                           gap(14), detailsCard(data), gap(14), balanceCard(data));
    // Kept apart from the body because the footer, whose size depends on both, has to go between
    // them.
    std::vector<PdfBlockPtr> closing = blocks(gap(14), text(QStringLiteral("This is a computer-generated receipt."),
                                                            style(7.5f, kGrey)));

    const std::optional<QString>& footer = data.store.receiptFooter;
    if (filled(footer)) {
        // The footer takes the lines left on the page; the page never grows a second one.
        const float used = header->heightFor(kPageWidth) + kBodyPadding.vertical() + heightOf(body, bodyWidth)
                           + heightOf(closing, bodyWidth);
        const float footerChrome = 16 + 2 * 10;  // the gap above and the band's padding
        // With 500 points used, 595.28 - 500 - 36 leaves 59.28 points, and 59.28 / 10.8 = 5.49 is
        // rounded down to 5 lines. Rounding up would push the closing line past the page's foot.
        // When the rest already overfills the page the result is negative or zero.
        const int lines = static_cast<int>(std::floor((kPageHeight - used - footerChrome)
                                                      / (kFooterTextSize * kLineSpacing)));
        // With no room for even one line the footer is left out together with its gap, rather than
        // drawn as an empty band.
        if (lines >= 1) {
            body.push_back(gap(16));
            body.push_back(footerBand(*footer, lines));
        }
    }
    // This runs with or without a footer, so the closing line ends the page either way.
    for (PdfBlockPtr& piece : closing)
        body.push_back(std::move(piece));

    PdfDocument document({kPageWidth, kPageHeight, {}});
    // One block for the whole page: should it ever run taller, it is cut at the page's foot
    // rather than carried onto a second page.
    document.add(column(blocks(std::move(header), box(PdfBoxStyle().pad(kBodyPadding), column(std::move(body))))));
    return document.toPdf();
}

}  // namespace trovel
