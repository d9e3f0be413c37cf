/*
 * Shows one cart line with its texts, quantity and buttons for less, more and removal. The line is
 * shared as const, so the card does not change it: clicks go to the CartModel with the product id.
 * The quantity label is not touched by the clicks either; it follows the line only when
 * refreshQuantity() is called.
 */
#include "features/pos/cart_line_card.h"

#include "core/format/number_format.h"
#include "core/theme/app_colors.h"
#include "core/widgets/icon_font.h"
#include "core/widgets/styled_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace trovel {

namespace {

// The button has no text, so the tooltip is what explains the icon. Auto-raise keeps it flat until
// the pointer is over it.
QToolButton* iconButton(const QString& icon, const QColor& color, const QString& key, const QString& tip,
                        QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(key);
    button->setIcon(IconFont::icon(icon, color, 20));
    button->setIconSize(QSize(20, 20));
    button->setToolTip(tip);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

}  // namespace

// m_shownQuantity is read through m_line because the parameter has been moved from and is null by
// then. This needs m_line to be declared before m_shownQuantity.
CartLineCard::CartLineCard(CartModel& cart, std::shared_ptr<const CartLine> line, QWidget* parent)
    : CardFrame(parent), m_cart(cart), m_line(std::move(line)), m_shownQuantity(m_line->quantity)
{
    // The reference stays valid as long as m_line holds the line.
    const Product& product = m_line->product;
    setObjectName(QStringLiteral("cart_line_") + product.id);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel* name = styledLabel(product.name, 14, QFont::DemiBold, AppColors::mainText, this);
    name->setObjectName(QStringLiteral("cart_line_name"));
    texts->addWidget(name);
    QLabel* sku = styledLabel(product.sku, 12, QFont::Normal, AppColors::secondaryText, this);
    sku->setObjectName(QStringLiteral("cart_line_sku"));
    texts->addWidget(sku);
    // A product without a selling price gets no price label at all, so code that looks for
    // "cart_line_price" may find none.
    if (product.sellingPrice) {
        QLabel* price = styledLabel(money(product.sellingPrice) + QStringLiteral(" each"), 12, QFont::Normal,
                                    AppColors::secondaryText, this);
        price->setObjectName(QStringLiteral("cart_line_price"));
        texts->addWidget(price);
    }

    QToolButton* minus = iconButton(QStringLiteral("remove_circle_outline"), AppColors::primary,
                                    QStringLiteral("cart_line_minus"), QStringLiteral("One less"), this);
    m_quantity = new QLabel(m_shownQuantity.toPlainString(), this);
    m_quantity->setObjectName(QStringLiteral("cart_line_quantity"));
    m_quantity->setAlignment(Qt::AlignCenter);
    m_quantity->setMinimumWidth(32);
    QFont bold = m_quantity->font();
    bold.setBold(true);
    m_quantity->setFont(bold);
    QToolButton* plus = iconButton(QStringLiteral("add_circle_outline"), AppColors::primary,
                                   QStringLiteral("cart_line_plus"), QStringLiteral("One more"), this);
    QToolButton* remove = iconButton(QStringLiteral("delete_outline"), AppColors::error,
                                     QStringLiteral("cart_line_delete"), QStringLiteral("Remove"), this);

    // A stepper at 1 takes the line out of the cart through the cart's own rule.
    connect(minus, &QToolButton::clicked, this,
            [this] { m_cart.updateQuantity(productId(), m_line->quantity - Decimal(1)); });
    // Both steppers count from the line's quantity at the moment of the click, not from the label.
    // At 2, plus asks the cart for 3 and minus asks for 1.
    connect(plus, &QToolButton::clicked, this,
            [this] { m_cart.updateQuantity(productId(), m_line->quantity + Decimal(1)); });
    connect(remove, &QToolButton::clicked, this, [this] { m_cart.removeLine(productId()); });
    // Kept so that setEditable() can switch all three together.
    m_buttons = {minus, plus, remove};

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 10, 8, 10);
    layout->setSpacing(4);
    layout->addLayout(texts, 1);
    layout->addWidget(minus);
    layout->addWidget(m_quantity);
    layout->addWidget(plus);
    layout->addSpacing(4);
    layout->addWidget(remove);
}

// Only the buttons are switched; refreshQuantity() still updates the label of a locked card.
void CartLineCard::setEditable(bool editable)
{
    for (QToolButton* button : m_buttons)
        button->setEnabled(editable);
}

// The card is connected to no signal of the cart, so whoever holds it must call this after the
// cart changes. If the label shows 1 and the line holds 2, both the remembered value and the text
// become 2; if they agree, the label is left alone.
void CartLineCard::refreshQuantity()
{
    if (m_line->quantity == m_shownQuantity)
        return;
    m_shownQuantity = m_line->quantity;
    m_quantity->setText(m_shownQuantity.toPlainString());
}

}  // namespace trovel
