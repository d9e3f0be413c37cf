/*
 * Builds the product detail cards as plain widget trees from a loaded record. Each function reads
 * its argument during the call, parents the new card to the widget passed in and returns it; the
 * caller still has to place it in a layout. Values are copied into labels, so a changed product
 * needs new cards. Absent figures become a dash through the helpers at the top, and the two list
 * cards are left out by returning null.
 */
#include "features/products/product_detail_cards.h"

#include "core/format/number_format.h"
#include "core/theme/app_colors.h"
#include "core/widgets/card_frame.h"
#include "core/widgets/chip_label.h"
#include "core/widgets/flow_layout.h"
#include "core/widgets/icon_label.h"
#include "core/widgets/section_card.h"
#include "core/widgets/styled_label.h"
#include "features/products/product_avatar.h"
#include "shared/catalogue/product_detail.h"
#include "shared/reports/stock_summary.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace trovel {

namespace {

// Marks a value that is not set, which keeps it apart from a real zero.
const QString none = QStringLiteral("\u2014");

// The test is on presence, not on amount: a price of zero still goes through money(), and only an
// unset one becomes the dash.
QString moneyOrNone(const std::optional<Decimal>& amount)
{
    return amount ? money(amount) : none;
}

// For quantities and weights, which are shown as plain numbers without money formatting.
QString plainOrNone(const std::optional<Decimal>& figure)
{
    return figure ? figure->toPlainString() : none;
}

// Word and icon change along with the colours, so the answer does not rest on colour alone.
QWidget* yesNoChip(bool yes, QWidget* parent)
{
    if (yes)
        return new ChipLabel(QStringLiteral("Yes"), AppColors::successLight, AppColors::successText,
                             QStringLiteral("check"), parent);
    return new ChipLabel(QStringLiteral("No"), AppColors::chipGrey, AppColors::secondaryText, QStringLiteral("block"),
                         parent);
}

// A card of chips, one per entry in order; null when there are none.
QWidget* chipsCard(const QString& icon, const QString& title, const QString& subtitle, const QStringList& entries,
                   const QString& chipIcon, QWidget* parent)
{
    // Checked before anything is created, so an empty list leaves no stray child on the parent.
    if (entries.isEmpty())
        return nullptr;
    // The widgets nest as card, holder, chips; deleting the card therefore removes the chips too.
    auto* card = new SectionCard(icon, title, subtitle, parent);
    auto* chips = new QWidget(card);
    auto* flow = new FlowLayout(chips, 6);
    for (const QString& entry : entries)
        flow->addWidget(new ChipLabel(entry, AppColors::chipGrey, AppColors::mainText, chipIcon, chips));
    card->body()->addWidget(chips);
    return card;
}

}  // namespace

QWidget* productHeaderCard(const ProductDetail& product, QWidget* parent)
{
    auto* card = new CardFrame(parent);
    card->setObjectName(QStringLiteral("product_detail_header"));

    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    QLabel* name = styledLabel(product.name, 18, QFont::Bold, AppColors::mainText, card);
    name->setObjectName(QStringLiteral("product_detail_name"));
    names->addWidget(name);
    // An unset and an empty local name are treated alike: no label is added, so no blank line
    // opens under the name.
    if (product.localNameTa && !product.localNameTa->isEmpty()) {
        QLabel* local = styledLabel(*product.localNameTa, 14, QFont::Normal, AppColors::secondaryText, card);
        local->setObjectName(QStringLiteral("product_detail_local_name"));
        names->addWidget(local);
    }

    // Both pills share the circle icon and differ in word and colours; the value comes from the
    // product's active flag alone.
    auto* status = product.active
                       ? new ChipLabel(QStringLiteral("ACTIVE"), AppColors::successLight, AppColors::successText,
                                       QStringLiteral("circle"), card)
                       : new ChipLabel(QStringLiteral("INACTIVE"), AppColors::errorLight, AppColors::onErrorContainer,
                                       QStringLiteral("circle"), card);
    status->setObjectName(QStringLiteral("product_detail_status_badge"));

    auto* top = new QHBoxLayout;
    top->setSpacing(14);
    top->addWidget(new ProductAvatar(product.name, 56, card));
    // The stretch gives the names all spare width, which pushes the pill to the right edge. The
    // pill is held at the top, so it stays level with the name when a local name adds a second
    // line.
    top->addLayout(names, 1);
    top->addWidget(status, 0, Qt::AlignTop);

    auto* sku = new ChipLabel(QStringLiteral("SKU: ") + product.sku, AppColors::chipGrey, AppColors::secondaryText,
                              QStringLiteral("code"), card);
    sku->setObjectName(QStringLiteral("product_detail_sku"));

    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    layout->addLayout(top);
    // Left alignment keeps the chip at its natural width; without it the column would stretch it
    // across the card.
    layout->addWidget(sku, 0, Qt::AlignLeft);
    return card;
}

QWidget* productStockCard(const StockSummaryLine& line, QWidget* parent)
{
    auto* card = new CardFrame(parent);
    card->setObjectName(QStringLiteral("product_detail_stock_card"));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(styledLabel(QStringLiteral("Current On-Hand Stock"), 12, QFont::Normal,
                                 AppColors::secondaryText, card));
    // Number and unit code are joined by one space, so a quantity of 12.5 in KG reads "12.5 KG".
    QLabel* quantity = styledLabel(line.onHandQty.toPlainString() + QLatin1Char(' ') + line.uomCode, 18, QFont::Bold,
                                   AppColors::mainText, card);
    quantity->setObjectName(QStringLiteral("product_detail_stock_quantity"));
    texts->addWidget(quantity);

    // Only the exact text "OK" earns the success colours. Any other status, an empty one or "ok"
    // in lower case included, gets the pending colours, and the chip shows the received text
    // either way.
    const bool ok = line.status == QLatin1String("OK");
    auto* status = new ChipLabel(line.status, ok ? AppColors::successLight : AppColors::pendingLight,
                                 ok ? AppColors::successText : AppColors::pendingText, {}, card);
    status->setObjectName(QStringLiteral("product_detail_stock_status"));

    auto* layout = new QHBoxLayout(card);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(14);
    layout->addWidget(iconLabel(QStringLiteral("warehouse"), AppColors::primary, 28, card));
    layout->addLayout(texts, 1);
    layout->addWidget(status);
    return card;
}

// The three rows are always present, so an unset price shows as a dash and the card keeps the same
// shape for every product.
QWidget* productPricingCard(const ProductDetail& product, QWidget* parent)
{
    auto* card = new SectionCard(QStringLiteral("payments"), QStringLiteral("Pricing & Valuation"),
                                 QStringLiteral("Standard rates, MRP and minimum floor caps"), parent);
    card->addTextRow(QStringLiteral("MRP"), moneyOrNone(product.mrp));
    card->addTextRow(QStringLiteral("Selling price"), moneyOrNone(product.sellingPrice));
    card->addTextRow(QStringLiteral("Minimum price floor"), moneyOrNone(product.minPriceFloor));
    return card;
}

// These figures go through plainOrNone rather than the money helper, because they are sizes,
// weights and stock levels.
QWidget* productInventoryCard(const ProductDetail& product, QWidget* parent)
{
    auto* card = new SectionCard(QStringLiteral("inventory"), QStringLiteral("Inventory & Reorder Planning"),
                                 QStringLiteral("Pack dimensions and replenishment trigger thresholds"), parent);
    card->addTextRow(QStringLiteral("Pack size"), plainOrNone(product.packSize));
    card->addTextRow(QStringLiteral("Standard weight (kg)"), plainOrNone(product.standardWeightKg));
    card->addTextRow(QStringLiteral("Reorder level"), plainOrNone(product.reorderLevel));
    card->addTextRow(QStringLiteral("Reorder target"), plainOrNone(product.reorderTarget));
    return card;
}

QWidget* productTaxCard(const ProductDetail& product, QWidget* parent)
{
    auto* card = new SectionCard(QStringLiteral("receipt_long"), QStringLiteral("Tax & Statutory Classification"),
                                 QStringLiteral("HSN tax profile and GST invoicing category"), parent);
    card->addTextRow(QStringLiteral("HSN code"), product.hsnCode.value_or(none));
    // The record holds only the profile's id, so the row can tell whether one is set but not which
    // one.
    QLabel* profile = card->addTextRow(QStringLiteral("Tax profile"), product.taxProfileId ? QStringLiteral("Configured")
                                                                                            : QStringLiteral("Not set"));
    profile->setObjectName(QStringLiteral("product_detail_tax_profile"));
    return card;
}

QWidget* productHandlingCard(const ProductDetail& product, QWidget* parent)
{
    auto* card = new SectionCard(QStringLiteral("rule"), QStringLiteral("Handling & Scale Policies"),
                                 QStringLiteral("Batch, expiry, and scale requirements for retail checkout"), parent);
    // The chips are parented to the card, so they are deleted with it when the screen rebuilds.
    card->addRow(QStringLiteral("Batch tracking required"), yesNoChip(product.batchRequired, card));
    card->addRow(QStringLiteral("Expiry date required"), yesNoChip(product.expiryRequired, card));
    card->addRow(QStringLiteral("Loose sale allowed"), yesNoChip(product.looseSaleAllowed, card));
    card->addRow(QStringLiteral("Weighing scale required"), yesNoChip(product.scaleRequired, card));
    // The type is shown as the stored text, with no translation or check against a known list.
    card->addTextRow(QStringLiteral("Product type"), product.productType);
    return card;
}

QWidget* productBarcodesCard(const ProductDetail& product, QWidget* parent)
{
    // chipsCard gives null for a product without barcodes. The object name may be set only after
    // the check below, and the null is passed on, so callers must test for it too.
    QWidget* card = chipsCard(QStringLiteral("qr_code_scanner"), QStringLiteral("Barcodes"),
                              QStringLiteral("Registered EAN / UPC scan codes"), product.barcodes,
                              QStringLiteral("code"), parent);
    if (card)
        card->setObjectName(QStringLiteral("product_detail_barcodes"));
    return card;
}

QWidget* productAliasesCard(const ProductDetail& product, QWidget* parent)
{
    // Works like the barcodes card, null result included, but the empty icon name is passed for
    // its chips.
    QWidget* card = chipsCard(QStringLiteral("translate"), QStringLiteral("Aliases"),
                              QStringLiteral("Colloquial & regional search names"), product.aliases, QString(), parent);
    if (card)
        card->setObjectName(QStringLiteral("product_detail_aliases"));
    return card;
}

}  // namespace trovel
