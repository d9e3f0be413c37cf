#pragma once

#include "core/decimal.h"
#include "shared/catalogue/product.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <utility>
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

// The sum of each line's selling price times its quantity: none as soon as one product has no
// selling price, 0 for no lines.
std::optional<Decimal> estimatedTotalOf(const CartLines& lines);

class CartHold;

// The counter's one cart: products and quantities, nothing else (the server prices it). One
// product id per line, every quantity above zero, lines in the order first added. Every change
// emits changed() before the operation returns. While a sale of the cart is under way the cart is
// frozen: every change is refused, changing nothing and notifying nobody, so the sale posted,
// queued and cleared is the one charged. The cart outlives its panels, so every panel sees the
// freeze; they check isFrozen() to tell the cashier.
class CartModel : public QObject {
    Q_OBJECT
public:
    explicit CartModel(QObject* parent = nullptr);

    CartLines lines() const;
    bool isEmpty() const { return m_lines.empty(); }
    bool isFrozen() const { return m_frozen; }

    // Freezes the cart until the hold ends; none while it is frozen already.
    std::optional<CartHold> freeze();

    // One more of the product; a product already in the cart keeps its first Product value.
    void addProduct(const Product& product);
    // A quantity of zero or below removes the line. An id not in the cart changes nothing and
    // notifies nobody.
    void updateQuantity(const QString& productId, const Decimal& quantity);
    // Notifies even when nothing was removed.
    void removeLine(const QString& productId);
    void clear();
    // The shop whose cart this is, told at each sign-in: each shop has a cart of its own, so
    // another shop's sign-in finds none of the lines left before it, and a shop signing in again
    // finds its lines as it left them. A sign-out waits for a sale being charged, so the cart is
    // never frozen when the shop changes.
    void belongTo(const QString& tenantId);

Q_SIGNALS:
    void changed();
    // The cart was frozen or thawed.
    void frozenChanged();

private:
    friend class CartHold;
    void thaw();

    std::vector<std::shared_ptr<CartLine>>::iterator find(const QString& productId);

    std::vector<std::shared_ptr<CartLine>> m_lines;
    bool m_frozen = false;
    QString m_tenantId;
    std::map<QString, std::vector<std::shared_ptr<CartLine>>> m_otherShops;  // the lines other shops left
};

// The freeze of the cart for one sale, from the press that posts or queues it until its outcome
// is known. It ends when the hold goes, or by clearCart once the sale is done.
class CartHold {
public:
    CartHold(CartHold&& other) noexcept : m_cart(std::exchange(other.m_cart, nullptr)) {}
    CartHold(const CartHold&) = delete;
    CartHold& operator=(const CartHold&) = delete;
    CartHold& operator=(CartHold&&) = delete;
    ~CartHold() { release(); }

    // The sale is booked or queued: the lines it froze leave the cart, then the freeze ends.
    void clearCart();

private:
    friend class CartModel;
    explicit CartHold(CartModel* cart) : m_cart(cart) {}
    void release();

    QPointer<CartModel> m_cart;
};

}  // namespace trovel
