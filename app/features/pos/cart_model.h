#pragma once

#include "core/decimal.h"
#include "features/pos/product.h"

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

namespace trovel {

// One line of the cart: the product as it was when the line was made, and its quantity.
struct CartLine {
    Product product;
    Decimal quantity;
};

// A snapshot of the lines: the list itself does not follow later changes of the cart, but the
// lines are shared, so a quantity read through it is the line's current one.
using CartLines = std::vector<std::shared_ptr<const CartLine>>;

// The counter's one cart: products and quantities, nothing else (the server prices it). One
// product id per line, every quantity above zero, lines in the order first added. Every change
// emits changed() before the operation returns.
class CartModel : public QObject {
    Q_OBJECT
public:
    explicit CartModel(QObject* parent = nullptr);

    CartLines lines() const;
    bool isEmpty() const { return m_lines.empty(); }

    // One more of the product; a product already in the cart keeps its first Product value.
    void addProduct(const Product& product);
    // A quantity of zero or below removes the line. An id not in the cart changes nothing and
    // notifies nobody.
    void updateQuantity(const QString& productId, const Decimal& quantity);
    // Notifies even when nothing was removed.
    void removeLine(const QString& productId);
    void clear();

Q_SIGNALS:
    void changed();

private:
    std::vector<std::shared_ptr<CartLine>>::iterator find(const QString& productId);

    std::vector<std::shared_ptr<CartLine>> m_lines;
};

}  // namespace trovel
