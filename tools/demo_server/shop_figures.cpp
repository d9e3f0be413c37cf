/*
 * Derives a product's stock status and a supplier's balance from the records on each call, storing
 * neither.
 */
#include "shop_figures.h"

#include "demo_amount.h"
#include "demo_data.h"

namespace trovel::demo {

const char* stockStatus(const DemoShop& shop, const DemoProduct& product)
{
    const qint64 onHand = onHandUnits(shop, product.id);
    if (onHand <= 0)
        return "OUT_OF_STOCK";
    const std::optional<qint64> reorder = parseUnits(product.reorderLevel, quantityScale);
    // Stock exactly at the reorder level is already low; a level that does not parse gives OK.
    return reorder && onHand <= *reorder ? "LOW_STOCK" : "OK";
}

QString supplierPayable(const DemoSupplier& supplier)
{
    qint64 owed = 0;
    // Credits raise the debt and debits lower it, so overpayment gives a negative balance.
    for (const DemoLedgerEntry& entry : supplier.ledger)
        owed += paiseOf(entry.credit) - paiseOf(entry.debit);
    return formatFixed(owed, moneyScale);
}

}  // namespace trovel::demo
