/*
 * Keeps the cart as a list of shared lines, found by product id in a linear search. Quantities are
 * edited in place on the shared line, so lists handed out earlier by lines() show the new value,
 * while added or removed lines need a fresh call. changed() goes out after the list is updated, so
 * listeners can read it at once.
 */
#include "features/pos/cart_model.h"

#include <algorithm>

namespace trovel {

CartModel::CartModel(QObject* parent) : QObject(parent) {}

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
    if (line == m_lines.end())
        return;
    // Tested before the assignment, so no line is left at zero: 0 or -1 erases it, 0.5 is stored.
    if (quantity.sign() <= 0)
        m_lines.erase(line);
    else
        (*line)->quantity = quantity;
    Q_EMIT changed();
}

void CartModel::removeLine(const QString& productId)
{
    std::erase_if(m_lines, [&](const std::shared_ptr<CartLine>& line) { return line->product.id == productId; });
    Q_EMIT changed();
}

void CartModel::clear()
{
    m_lines.clear();
    Q_EMIT changed();
}

}  // namespace trovel
