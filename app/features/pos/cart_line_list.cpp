#include "features/pos/cart_line_list.h"

#include "features/pos/cart_line_card.h"

#include <QSet>
#include <QVBoxLayout>

namespace trovel {

CartLineList::CartLineList(CartModel& cart, QWidget* parent) : QScrollArea(parent), m_cart(cart)
{
    setObjectName(QStringLiteral("cart_lines_list"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_content = new QWidget(this);
    m_column = new QVBoxLayout(m_content);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(6);
    m_column->addStretch(1);
    setWidget(m_content);
    viewport()->setAutoFillBackground(false);
    m_content->setAutoFillBackground(false);
}

void CartLineList::sync(const CartLines& lines)
{
    // Cards of lines that left the cart. A card may hold the button whose click led here, so
    // it is hidden now and deleted later.
    if (m_order.size() > lines.size() || !m_cards.isEmpty()) {
        QSet<QString> ids;
        ids.reserve(qsizetype(lines.size()));
        for (const auto& line : lines)
            ids.insert(line->product.id);
        std::erase_if(m_order, [&](CartLineCard* card) {
            if (ids.contains(card->productId()))
                return false;
            m_cards.remove(card->productId());
            m_column->removeWidget(card);
            card->setObjectName(QString());
            card->hide();
            card->deleteLater();
            return true;
        });
    }

    // Lines only ever join at the end, so the cards kept are already in cart order; a line
    // without a card gets one at its place.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto& line = lines[i];
        if (i < m_order.size() && m_order[i]->productId() == line->product.id) {
            m_order[i]->refreshQuantity();
            continue;
        }
        CartLineCard* card = m_cards.value(line->product.id);
        if (card) {
            // Out of place: move it here.
            std::erase(m_order, card);
            m_column->removeWidget(card);
            card->refreshQuantity();
        } else {
            card = new CartLineCard(m_cart, line, m_content);
            card->setEditable(m_editable);
            m_cards.insert(line->product.id, card);
        }
        m_order.insert(m_order.begin() + std::ptrdiff_t(i), card);
        m_column->insertWidget(int(i), card);
        card->show();
    }
}

void CartLineList::setEditable(bool editable)
{
    if (editable == m_editable)
        return;
    m_editable = editable;
    for (CartLineCard* card : m_order)
        card->setEditable(editable);
}

}  // namespace trovel
