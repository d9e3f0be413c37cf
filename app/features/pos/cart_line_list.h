#pragma once

#include "shared/sales/cart_model.h"

#include <QHash>
#include <QScrollArea>

#include <vector>

class QVBoxLayout;

namespace trovel {

class CartLineCard;

// The cart's line cards in cart order. sync() brings the cards in line with the cart by
// touching only what changed: a new card for a new line, a removed card for a removed line and
// a new quantity on the card whose line changed, so a long cart stays cheap to redraw.
class CartLineList : public QScrollArea {
    Q_OBJECT
public:
    explicit CartLineList(CartModel& cart, QWidget* parent = nullptr);

    void sync(const CartLines& lines);
    // Whether the cards' steppers and delete buttons change the cart; cards made later follow.
    void setEditable(bool editable);
    int cardCount() const { return int(m_order.size()); }
    CartLineCard* card(const QString& productId) const { return m_cards.value(productId); }

private:
    CartModel& m_cart;
    QWidget* m_content;
    QVBoxLayout* m_column;
    std::vector<CartLineCard*> m_order;  // as laid out
    QHash<QString, CartLineCard*> m_cards;
    bool m_editable = true;
};

}  // namespace trovel
