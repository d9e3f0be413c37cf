/*
 * Frames the cart panel it is given with a header, and keeps the count in that header in step with
 * the cart. Each CartModel::changed signal leads to showCount(), which reads the cart's lines
 * afresh, so no count is stored besides the chip's text.
 */
#include "features/pos/cart_container.h"

#include "core/theme/app_colors.h"
#include "core/widgets/chip_label.h"
#include "core/widgets/icon_font.h"
#include "shared/sales/cart_model.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace trovel {

namespace {
constexpr int cartIconSize = 22;
}

// The cart is held by reference and must outlive this widget. The panel is taken over as a child
// and is deleted with the container.
CartContainer::CartContainer(CartModel& cart, QWidget* cartPanel, QWidget* parent)
    : QWidget(parent), m_cart(cart), m_count(new ChipLabel(AppColors::secondaryContainer, AppColors::secondary, this))
{
    setObjectName(QStringLiteral("cart_panel_container"));

    auto* icon = new QLabel(this);
    icon->setPixmap(IconFont::icon(QStringLiteral("shopping_cart"), AppColors::secondary, cartIconSize)
                        .pixmap(cartIconSize, cartIconSize));
    auto* title = new QLabel(QStringLiteral("Cart"), this);
    title->setObjectName(QStringLiteral("cart_header_title"));
    QFont bold = title->font();
    bold.setPixelSize(17);
    bold.setWeight(QFont::Bold);
    title->setFont(bold);
    QPalette palette = title->palette();
    palette.setColor(QPalette::WindowText, AppColors::mainText);
    title->setPalette(palette);
    m_count->setObjectName(QStringLiteral("cart_item_count"));

    auto* header = new QHBoxLayout;
    header->setContentsMargins(16, 12, 16, 10);
    header->setSpacing(8);
    header->addWidget(icon);
    header->addWidget(title);
    header->addStretch(1);
    header->addWidget(m_count);

    auto* divider = new QWidget(this);
    divider->setObjectName(QStringLiteral("cart_header_divider"));
    divider->setFixedHeight(1);
    divider->setAttribute(Qt::WA_StyledBackground);
    divider->setStyleSheet(QStringLiteral("background: %1;").arg(AppColors::border.name()));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(header);
    column->addWidget(divider);
    cartPanel->setParent(this);
    // The stretch of 1 gives the panel all the spare height, so the header and divider stay at the
    // top.
    column->addWidget(cartPanel, 1);

    connect(&m_cart, &CartModel::changed, this, &CartContainer::showCount);
    // The signal reports only later changes, so the count of a cart that already has lines is set
    // here.
    showCount();
}

QString CartContainer::itemCountText(std::size_t lines)
{
    return QString::number(lines) + (lines == 1 ? QStringLiteral(" item") : QStringLiteral(" items"));
}

// Returns the text on the chip, not a new count, so it tells what the user sees.
QString CartContainer::countText() const
{
    return m_count->text();
}

void CartContainer::showCount()
{
    // Counts lines, not pieces: a single product at quantity 3 reads "1 item".
    m_count->setText(itemCountText(m_cart.lines().size()));
}

}  // namespace trovel
