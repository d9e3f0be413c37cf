#pragma once

#include "core/decimal.h"
#include "core/widgets/card_frame.h"
#include "shared/sales/cart_model.h"

#include <memory>
#include <vector>

class QLabel;
class QToolButton;

namespace trovel {

// One cart line: name, SKU, the catalogue price for information, a quantity stepper and a
// delete button. The buttons change the cart; the card redraws only its quantity, when told.
class CartLineCard : public CardFrame {
    Q_OBJECT
public:
    CartLineCard(CartModel& cart, std::shared_ptr<const CartLine> line, QWidget* parent = nullptr);

    const QString& productId() const { return m_line->product.id; }
    // Shows the line's current quantity when it differs from the one shown.
    void refreshQuantity();
    // Enables or disables the stepper and the delete button.
    void setEditable(bool editable);

private:
    CartModel& m_cart;
    std::shared_ptr<const CartLine> m_line;  // shared with the cart, so its quantity is current
    Decimal m_shownQuantity;
    QLabel* m_quantity;
    std::vector<QToolButton*> m_buttons;
};

}  // namespace trovel
