#pragma once

#include <QWidget>

class QLabel;

namespace trovel {

class CartModel;
class ChipLabel;

// The counter's cart column: a header with a cart icon, "Cart" and a chip with the number of
// cart lines, a divider, and the cart panel filling the rest.
class CartContainer : public QWidget {
    Q_OBJECT
public:
    CartContainer(CartModel& cart, QWidget* cartPanel, QWidget* parent = nullptr);

    // "1 item", "2 items", "0 items".
    static QString itemCountText(std::size_t lines);
    QString countText() const;

private:
    void showCount();

    CartModel& m_cart;
    ChipLabel* m_count;
};

}  // namespace trovel
