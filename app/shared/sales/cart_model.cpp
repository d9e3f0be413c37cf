/*
 * Keeps the cart's lines as shared objects and signals the changes that go through. freeze() hands
 * out a CartHold, and until that hold releases, the editing methods return early. belongTo swaps
 * whole line lists between the current shop and a map keyed by tenant id.
 */
#include "shared/sales/cart_model.h"

#include <algorithm>
#include <utility>

namespace trovel {

std::optional<Decimal> estimatedTotalOf(const CartLines& lines)
{
    Decimal total;
    for (const auto& line : lines) {
        // One unpriced product voids the whole estimate, since a partial sum would look like a
        // real total. Two at 10.50 and one at 4 give 25.
        if (!line->product.sellingPrice)
            return std::nullopt;
        total += *line->product.sellingPrice * line->quantity;
    }
    return total;
}

void CartHold::clearCart()
{
    if (m_cart) {
        // The lines are cleared directly because clear() refuses while the cart is frozen, and the
        // freeze must last until they are gone.
        m_cart->m_lines.clear();
        Q_EMIT m_cart->changed();
    }
    release();
}

void CartHold::release()
{
    if (m_cart)
        m_cart->thaw();
    // With the pointer dropped, a second release does nothing: after clearCart the destructor must
    // not thaw a cart that another sale may have frozen since.
    m_cart = nullptr;
}

CartModel::CartModel(QObject* parent) : QObject(parent) {}

std::optional<CartHold> CartModel::freeze()
{
    if (m_frozen)
        return std::nullopt;
    m_frozen = true;
    Q_EMIT frozenChanged();
    return CartHold(this);
}

void CartModel::thaw()
{
    m_frozen = false;
    Q_EMIT frozenChanged();
}

CartLines CartModel::lines() const
{
    return CartLines(m_lines.begin(), m_lines.end());
}

std::vector<std::shared_ptr<CartLine>>::iterator CartModel::find(const QString& productId)
{
    return std::find_if(m_lines.begin(), m_lines.end(),
                        [&](const std::shared_ptr<CartLine>& line) { return line->product.id == productId; });
}

void CartModel::addProduct(const Product& product)
{
    if (m_frozen)
        return;
    const auto line = find(product.id);
    if (line != m_lines.end())
        (*line)->quantity += Decimal(1);
    else
        m_lines.push_back(std::make_shared<CartLine>(CartLine{product, Decimal(1)}));
    Q_EMIT changed();
}

void CartModel::updateQuantity(const QString& productId, const Decimal& quantity)
{
    const auto line = find(productId);
    if (m_frozen || line == m_lines.end())
        return;
    if (quantity.sign() <= 0)
        m_lines.erase(line);
    else
        (*line)->quantity = quantity;
    Q_EMIT changed();
}

void CartModel::removeLine(const QString& productId)
{
    if (m_frozen)
        return;
    std::erase_if(m_lines, [&](const std::shared_ptr<CartLine>& line) { return line->product.id == productId; });
    Q_EMIT changed();
}

void CartModel::clear()
{
    if (m_frozen)
        return;
    m_lines.clear();
    Q_EMIT changed();
}

void CartModel::belongTo(const QString& tenantId)
{
    if (tenantId == m_tenantId)
        return;
    // The exchange leaves m_lines empty, so a shop with nothing kept starts with an empty cart.
    if (!m_lines.empty())
        m_otherShops[m_tenantId] = std::exchange(m_lines, {});
    m_tenantId = tenantId;
    if (const auto kept = m_otherShops.find(tenantId); kept != m_otherShops.end()) {
        m_lines = std::move(kept->second);
        // The entry goes once its lines are back in use; otherwise a shop that empties its cart
        // and leaves would find the old lines on its return.
        m_otherShops.erase(kept);
    }
    Q_EMIT changed();
}

}  // namespace trovel
