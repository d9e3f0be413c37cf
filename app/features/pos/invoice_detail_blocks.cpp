/*
 * Builds the visual blocks of an invoice's detail view, from shop header to payment card, out of
 * the structs read from the server. Each builder creates a fresh widget under the given parent,
 * fills it once and returns it, so a changed invoice needs new blocks. The small text functions
 * decide the wording and the icon, and the builders only place the results. Amounts are formatted
 * and never added up here. Object names are set along the way so that single parts can be found in
 * the widget tree.
 */
#include "features/pos/invoice_detail_blocks.h"

#include "core/format/date_format.h"
#include "core/format/number_format.h"
#include "core/images/logo_data_uri.h"
#include "core/theme/app_colors.h"
#include "core/widgets/box_decoration.h"
#include "core/widgets/card_frame.h"
#include "core/widgets/icon_font.h"
#include "core/widgets/icon_label.h"
#include "core/widgets/styled_label.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QVBoxLayout>

namespace trovel {

namespace {

// The values are read as 0xAARRGGBB, so the leading FF makes both ends of the header gradient
// opaque.
const QColor darkTeal = QColor::fromRgba(0xFF0F766E);
const QColor deepTeal = QColor::fromRgba(0xFF134E4A);
const QColor statusGreen = AppColors::success;
const QColor statusGreenLight = AppColors::successLight;
constexpr int logoSize = 32;

// Names a label and hands the same label back, so that creating, naming and adding it fit in one
// expression.
QLabel* keyed(QLabel* label, const char* key)
{
    label->setObjectName(QLatin1String(key));
    return label;
}

// Null and empty text both count as not set. The shop name and the contact lines rely on this to
// leave no blank text behind.
bool isSet(const std::optional<QString>& text)
{
    return text && !text->isEmpty();
}

// Shows the shop's logo, or a storefront icon when there is no logo or it cannot be decoded. The
// tile has the same size either way, so the shop name beside it does not shift.
QWidget* logoTile(const InvoiceStoreDetail& store, QWidget* parent)
{
    auto* tile = new QLabel(parent);
    tile->setObjectName(QStringLiteral("invoice_detail_logo"));
    // 32 + 8 gives a tile of 40 by 40, which leaves 4 pixels on each side of a full-size logo.
    tile->setFixedSize(logoSize + 8, logoSize + 8);
    tile->setAlignment(Qt::AlignCenter);
    if (std::optional<QPixmap> logo = decodeLogo(store.logoDataUri)) {
        // Both branches set a pixmap, so this property is what tells a real logo from the icon.
        tile->setProperty("logoShown", true);
        // The logo is fitted into the square without distortion: an image of 64 by 32 becomes 32
        // by 16, and the tile's alignment centres it.
        tile->setPixmap(logo->scaled(logoSize, logoSize, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        tile->setStyleSheet(QStringLiteral("background: white; border-radius: 8px;"));
    } else {
        tile->setProperty("logoShown", false);
        tile->setPixmap(IconFont::icon(QStringLiteral("storefront"), Qt::white, 24).pixmap(24, 24));
        // An alpha of 46 out of 255 is about 18 percent white, so the gradient of the header shows
        // through behind the icon.
        tile->setStyleSheet(QStringLiteral("background: rgba(255, 255, 255, 46); border-radius: 8px;"));
    }
    return tile;
}

// The line is nothing but the background colour of a frame one pixel high, so without the fixed
// height it would grow into a band.
QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(AppColors::border.name()));
    return line;
}

// One line of the totals, with the label stretched so that the amount sits at the right edge. Only
// the row carries the given key. The amount label has the same name in every row, so look it up
// through its row.
QWidget* totalRow(const QString& label, const Decimal& amount, const char* key, QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(QLatin1String(key));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(styledLabel(label, 13, QFont::Normal, AppColors::secondaryText, row), 1);
    QLabel* value = styledLabel(money(amount), 13, QFont::DemiBold, AppColors::mainText, row);
    value->setObjectName(QStringLiteral("invoice_detail_total_value"));
    value->setWordWrap(false);
    layout->addWidget(value);
    return row;
}

}  // namespace

// Gives nothing both for a store without a logo and for data that yields no image, so callers need
// a single fallback. The result is a QPixmap, which needs a running GUI application and belongs on
// the GUI thread; the decoding before it works on a QImage.
std::optional<QPixmap> decodeLogo(const std::optional<QString>& dataUri)
{
    const std::optional<QImage> image = logoImage(dataUri);
    if (!image)
        return std::nullopt;
    return QPixmap::fromImage(*image);
}

// An empty trade name counts as missing and gives way to the legal name. That one may itself be
// empty when the reply had no store.
QString storeDisplayName(const InvoiceStoreDetail& store)
{
    return isSet(store.tradeName) ? *store.tradeName : store.legalName;
}

// The rate is already a percentage, so it is printed without multiplying by 100: type "CGST" with
// a rate of 9 starts the chip with "CGST 9.00%: ", and the formatted amount follows.
QString taxChipText(const InvoiceLineTax& tax)
{
    return tax.taxType + u' ' + tax.rate.toFixed(2) + QStringLiteral("%: ") + money(tax.amount);
}

// Quantity, unit and unit price, then the HSN code if the line has one. A quantity of 2 in "KG"
// with the code "1006" reads "2 KG × ", the price, and "  ·  HSN 1006".
QString lineQuantityText(const InvoiceLineDetail& line)
{
    QString text = line.quantity.toPlainString() + u' ' + line.uomCode + QStringLiteral(" × ") + money(line.unitPrice);
    if (line.hsn)
        text += QStringLiteral("  ·  HSN ") + *line.hsn;
    return text;
}

// The comparison is exact and case-sensitive. CREDIT, BANK, OTHER and codes not known here share
// the wallet icon, so a new code from the server still gets a picture.
QString tenderIcon(const QString& method)
{
    if (method == QLatin1String("CASH"))
        return QStringLiteral("payments");
    if (method == QLatin1String("UPI"))
        return QStringLiteral("qr_code");
    return QStringLiteral("account_balance_wallet");
}

// The name and address labels are present for every store, while the phone, GSTIN and FSSAI lines
// appear only when set.
QWidget* invoiceShopHeader(const InvoiceStoreDetail& store, QWidget* parent)
{
    BoxDecoration look;
    look.gradient = diagonalGradient(darkTeal, deepTeal);
    look.border.width = 0;
    look.radius = 14;
    auto* card = new CardFrame(parent, look);
    card->setObjectName(QStringLiteral("invoice_detail_shop_header"));

    // Created without a parent; the column takes ownership when the row is added to it further
    // down.
    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(12);
    nameRow->addWidget(logoTile(store, card));
    nameRow->addWidget(
        keyed(styledLabel(storeDisplayName(store), 18, QFont::Bold, Qt::white, card), "invoice_detail_shop_name"), 1);

    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(20, 18, 20, 18);
    column->setSpacing(6);
    column->addLayout(nameRow);
    column->addWidget(
        keyed(styledLabel(store.fullAddress(), 13, QFont::Normal, Qt::white, card), "invoice_detail_shop_address"));
    // Adds one contact line, or nothing when the value is missing or empty, so a store with only a
    // phone gets a single line and no bare "GSTIN: " prefix. It captures by reference and must not
    // outlive this function.
    const auto addContact = [&](const char* prefix, const std::optional<QString>& value, const char* key) {
        if (isSet(value))
            column->addWidget(keyed(styledLabel(QLatin1String(prefix) + *value, 12, QFont::Normal, Qt::white, card), key));
    };
    addContact("Ph: ", store.phone, "invoice_detail_shop_phone");
    addContact("GSTIN: ", store.gstin, "invoice_detail_shop_gstin");
    addContact("FSSAI: ", store.fssaiLicenseNo, "invoice_detail_shop_fssai");
    return card;
}

// The payment status appears twice, as the pill and as a sentence at the bottom. Both print the
// server's code unchanged, so a new code needs no mapping here.
QWidget* invoiceSummaryCard(const InvoiceDetail& invoice, QWidget* parent)
{
    auto* card = new CardFrame(parent);
    card->setObjectName(QStringLiteral("invoice_detail_summary"));

    auto* top = new QHBoxLayout;
    top->addWidget(
        keyed(styledLabel(invoice.invoiceNumber, 16, QFont::Bold, AppColors::mainText, card), "invoice_detail_number"), 1);
    QLabel* pill = styledLabel(invoice.paymentStatus, 11, QFont::Bold, statusGreen, card);
    pill->setObjectName(QStringLiteral("invoice_detail_status_pill"));
    pill->setWordWrap(false);
    pill->setStyleSheet(
        QStringLiteral("background: %1; border-radius: 10px; padding: 3px 10px;").arg(statusGreenLight.name()));
    // Top alignment keeps the pill at its own height when the invoice number beside it is taller.
    top->addWidget(pill, 0, Qt::AlignTop);

    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(8);
    column->addLayout(top);
    // Without a time the label is left out altogether, and the customer row moves up.
    if (invoice.finalizedAt) {
        column->addWidget(keyed(styledLabel(formatDateTime(*invoice.finalizedAt), 13, QFont::Normal,
                                            AppColors::secondaryText, card),
                                "invoice_detail_finalized_at"));
    }
    auto* customer = new QHBoxLayout;
    customer->setSpacing(6);
    customer->addWidget(iconLabel(QStringLiteral("person"), AppColors::secondaryText, 18, card));
    customer->addWidget(keyed(styledLabel(QStringLiteral("Customer: ") +
                                              invoice.customerName.value_or(QStringLiteral("Walk-in Customer")),
                                          13, QFont::Normal, AppColors::mainText, card),
                              "invoice_detail_customer"),
                        1);
    column->addLayout(customer);
    column->addWidget(keyed(styledLabel(QStringLiteral("Payment status: ") + invoice.paymentStatus, 13, QFont::Normal,
                                        AppColors::mainText, card),
                            "invoice_detail_payment_status"));
    return card;
}

// The title takes the spare width, which pushes the trailing text to the right edge. An empty
// trailing text gets no label at all.
QWidget* invoiceSectionHeading(const QString& icon, const QString& title, const QString& trailing, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(4, 8, 4, 0);
    layout->setSpacing(8);
    layout->addWidget(iconLabel(icon, AppColors::primary, 20, row));
    layout->addWidget(styledLabel(title, 15, QFont::Bold, AppColors::mainText, row), 1);
    if (!trailing.isEmpty()) {
        QLabel* text = styledLabel(trailing, 12, QFont::Normal, AppColors::secondaryText, row);
        text->setObjectName(QStringLiteral("invoice_detail_heading_trailing"));
        text->setWordWrap(false);
        layout->addWidget(text);
    }
    return row;
}

// The card is named after the SKU, so two lines selling the same product give two cards with the
// same object name.
QWidget* invoiceLineCard(const InvoiceLineDetail& line, QWidget* parent)
{
    auto* card = new CardFrame(parent);
    card->setObjectName(QStringLiteral("invoice_detail_line_") + line.sku);

    auto* top = new QHBoxLayout;
    top->addWidget(
        keyed(styledLabel(line.productName, 14, QFont::Bold, AppColors::mainText, card), "invoice_detail_line_name"), 1);
    QLabel* total = styledLabel(money(line.lineTotal), 14, QFont::Bold, AppColors::mainText, card);
    total->setObjectName(QStringLiteral("invoice_detail_line_total"));
    total->setWordWrap(false);
    top->addWidget(total, 0, Qt::AlignTop);

    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(6);
    column->addLayout(top);
    column->addWidget(keyed(styledLabel(lineQuantityText(line), 12, QFont::Normal, AppColors::secondaryText, card),
                            "invoice_detail_line_quantity"));
    // Lines without taxes get no chip area, which would otherwise leave an empty gap under the
    // quantity.
    if (!line.taxBreakdown.empty()) {
        auto* chips = new QWidget(card);
        chips->setObjectName(QStringLiteral("invoice_detail_line_taxes"));
        // The layout belongs to the chips widget and not to the card, so the chips are arranged
        // among themselves and the column treats them as one item.
        auto* flow = new FlowLayout(chips, 6);
        for (const InvoiceLineTax& tax : line.taxBreakdown) {
            QLabel* chip = styledLabel(taxChipText(tax), 11, QFont::DemiBold, AppColors::onPrimaryContainer, chips);
            chip->setObjectName(QStringLiteral("invoice_detail_tax_chip"));
            chip->setWordWrap(false);
            chip->setStyleSheet(QStringLiteral("background: %1; border-radius: 8px; padding: 2px 8px;")
                                    .arg(AppColors::primaryContainer.name()));
            flow->addWidget(chip);
        }
        column->addWidget(chips);
    }
    return card;
}

// Lists the tenders in reply order, then the totals between two dividers, and the grand total
// last. With no tenders the card simply starts at the first divider. Every figure comes straight
// from the invoice, so a tender that differs from the grand total is shown as it is.
QWidget* invoicePaymentCard(const InvoiceDetail& invoice, QWidget* parent)
{
    auto* card = new CardFrame(parent);
    card->setObjectName(QStringLiteral("invoice_detail_payment"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(10);

    for (const InvoiceTenderDetail& tender : invoice.tenders) {
        auto* row = new QWidget(card);
        row->setObjectName(QStringLiteral("invoice_detail_tender_") + tender.method);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(10);
        QLabel* icon = iconLabel(tenderIcon(tender.method), AppColors::primary, 20, row);
        icon->setObjectName(QStringLiteral("invoice_detail_tender_icon"));
        // Keeps the icon's name readable on the label. It comes from the same function as the
        // picture, so the two must be changed together.
        icon->setProperty("iconName", tenderIcon(tender.method));
        layout->addWidget(icon);
        layout->addWidget(styledLabel(tender.method, 13, QFont::DemiBold, AppColors::mainText, row), 1);
        QLabel* amount = styledLabel(money(tender.amount), 13, QFont::Bold, AppColors::mainText, row);
        amount->setObjectName(QStringLiteral("invoice_detail_tender_amount"));
        amount->setWordWrap(false);
        layout->addWidget(amount);
        column->addWidget(row);
    }

    column->addWidget(divider(card));
    column->addWidget(totalRow(QStringLiteral("Taxable Total"), invoice.taxableTotal, "invoice_detail_taxable_total", card));
    column->addWidget(totalRow(QStringLiteral("Tax"), invoice.taxTotal, "invoice_detail_tax_total", card));
    column->addWidget(divider(card));

    // Laid out by hand because totalRow() fixes a smaller size and the ordinary text colour, while
    // this amount has to stand out.
    auto* grand = new QHBoxLayout;
    grand->addWidget(styledLabel(QStringLiteral("Grand Total"), 16, QFont::Bold, AppColors::mainText, card), 1);
    QLabel* total = styledLabel(money(invoice.grandTotal), 22, QFont::Bold, AppColors::primary, card);
    total->setObjectName(QStringLiteral("invoice_detail_grand_total"));
    total->setWordWrap(false);
    grand->addWidget(total);
    column->addLayout(grand);
    return card;
}

}  // namespace trovel
