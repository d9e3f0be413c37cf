#pragma once

#include "core/decimal.h"
#include "core/widgets/painted_text.h"
#include "shared/catalogue/product.h"

#include <QWidget>

#include <optional>

class QLabel;

namespace trovel {

class ChipLabel;
class ElidedLabel;
struct StockSummaryLine;

// The letter badge of a card: the name's first letter in upper case ("P" for an empty name),
// on one of four gradients picked by the name's first UTF-16 code unit modulo 4
// (0 teal, 1 indigo, 2 sky blue, 3 violet; an empty name takes 0).
QString productBadgeLetter(const QString& name);
int productBadgeGradient(const QString& name);

// A square badge with a product's letter on its gradient.
class ProductLetterBadge : public QWidget {
    Q_OBJECT
public:
    explicit ProductLetterBadge(QWidget* parent = nullptr);

    void setName(const QString& name);
    QString letter() const { return m_letter; }
    int gradient() const { return m_gradient; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_letter;
    int m_gradient = 0;
};

// The pill at a card's right: "Add" with a plus, or "Unavailable" with a block sign in grey.
class ProductActionPill : public PaintedText {
    Q_OBJECT
public:
    explicit ProductActionPill(QWidget* parent = nullptr);

    void setAvailable(bool available);
    bool isAvailable() const { return m_available; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_available = true;
};

// One product of the catalogue list. Cards are kept and handed the next search's products, so
// a new result restyles existing widgets instead of building them again. A tap anywhere on the
// card emits tapped().
class ProductCard : public QWidget {
    Q_OBJECT
public:
    explicit ProductCard(QWidget* parent = nullptr);

    // stock is the product's line of the stock summary, when there is one; inCart its cart
    // quantity, when it is in the cart.
    void showProduct(const Product& product, const StockSummaryLine* stock, std::optional<Decimal> inCart);
    void setStock(const StockSummaryLine* stock);
    void setInCart(std::optional<Decimal> quantity);
    // Drops the product's keys, for a card put aside until a later result needs it.
    void release();

    const Product& product() const { return m_product; }
    bool isInCart() const { return m_inCart.has_value(); }

Q_SIGNALS:
    void tapped();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Product m_product;
    std::optional<Decimal> m_inCart;
    bool m_pressed = false;

    ProductLetterBadge* m_badge;
    ElidedLabel* m_name;
    ChipLabel* m_inCartBadge;
    ChipLabel* m_sku;
    ChipLabel* m_localName;
    ChipLabel* m_matchType;
    ChipLabel* m_stock;
    QLabel* m_price;
    ProductActionPill* m_action;
};

}  // namespace trovel
