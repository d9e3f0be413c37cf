/*
 * Builds a tappable card for one product entirely in its constructor, from left to right: avatar,
 * a middle column that takes the spare width, a right column for price and state, then a chevron.
 * Nothing here updates a row afterwards, so changed product or stock data needs a new row.
 */
#include "features/products/product_list_row.h"

#include "core/format/number_format.h"
#include "core/theme/app_colors.h"
#include "core/widgets/chip_label.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/icon_font.h"
#include "core/widgets/styled_label.h"
#include "features/products/product_avatar.h"
#include "features/products/product_stock_badge.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace trovel {

namespace {


}  // namespace

ProductListRow::ProductListRow(const ProductListItem& product, const StockSummaryLine* stock, QWidget* parent)
    : TappableCard(parent)
{
    // The id makes the row's object name its own, while the labels inside use the same fixed names
    // in each row and are told apart by their parent.
    setObjectName(QStringLiteral("product_row_") + product.id);
    // The name may be cut on the row: the row reads it out and shows it whole on hover.
    setAccessibleName(product.name);
    setToolTip(product.name);

    QFont nameFont = font();
    nameFont.setPixelSize(15);
    nameFont.setWeight(QFont::DemiBold);
    auto* name = new ElidedLabel(product.name, AppColors::mainText, nameFont, this);
    name->setObjectName(QStringLiteral("product_row_name"));
    name->setAccessibleName(product.name);

    auto* chips = new QHBoxLayout;
    chips->setSpacing(6);
    auto* sku = new ChipLabel(product.sku, AppColors::chipGrey, AppColors::secondaryText, {}, this);
    sku->setObjectName(QStringLiteral("product_row_sku"));
    chips->addWidget(sku);
    // Without a stock line there is no badge at all, rather than one that reads zero. The stretch
    // below then keeps the SKU chip at the left.
    if (stock) {
        QWidget* badge = productStockBadge(*stock, this);
        badge->setObjectName(QStringLiteral("product_row_stock"));
        chips->addWidget(badge);
    }
    chips->addStretch(1);

    auto* middle = new QVBoxLayout;
    middle->setSpacing(6);
    middle->addWidget(name);
    middle->addLayout(chips);

    // A product without a selling price shows a dash, so it isn't mistaken for one with a price.
    QLabel* price = styledLabel(product.sellingPrice ? money(product.sellingPrice) : QStringLiteral("\u2014"), 15,
                                QFont::Bold, AppColors::mainText, this);
    price->setObjectName(QStringLiteral("product_row_price"));
    price->setWordWrap(false);
    auto* right = new QVBoxLayout;
    right->setSpacing(6);
    right->addWidget(price, 0, Qt::AlignRight);
    if (!product.active) {
        auto* inactive =
            new ChipLabel(QStringLiteral("INACTIVE"), AppColors::errorLight, AppColors::onErrorContainer, {}, this);
        inactive->setObjectName(QStringLiteral("product_row_inactive"));
        right->addWidget(inactive, 0, Qt::AlignRight);
    }

    auto* chevron = new QLabel(this);
    chevron->setPixmap(IconFont::icon(QStringLiteral("chevron_right"), AppColors::secondaryText, 22).pixmap(22, 22));

    // Only the middle column has a stretch factor, so a wider window gives its room to the name
    // and chips.
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(14, 12, 10, 12);
    layout->setSpacing(12);
    layout->addWidget(new ProductAvatar(product.name, 44, this));
    layout->addLayout(middle, 1);
    layout->addLayout(right);
    layout->addWidget(chevron);
}

}  // namespace trovel
