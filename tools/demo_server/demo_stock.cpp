/*
 * Keeps a shop's stock as batches in shop.stock, told apart by product, location and batch code,
 * and adds up, fills and draws on them. Quantities are whole thousandths, so sums are exact.
 * takeStock and returnToStock both go through batchesAt, whose expiry order decides which batch is
 * touched, and fall back on receiveStock when the location has none.
 */
#include "demo_stock.h"

#include "demo_amount.h"
#include "demo_data.h"

#include <algorithm>

namespace trovel::demo {

namespace {

// Stock without a batch of its own is kept, and counted, under this code.
const QString unbatchedCode = QStringLiteral("UNBATCHED");

// Two batches without a date compare as equal, so the stable sort leaves them in the order they
// have in shop.stock.
bool expiresEarlier(const DemoStockBatch* a, const DemoStockBatch* b)
{
    if (a->expiryDate.has_value() != b->expiryDate.has_value())
        return a->expiryDate.has_value();
    return a->expiryDate < b->expiryDate;
}

}  // namespace

qint64 onHandUnits(const DemoShop& shop, const QString& productId)
{
    qint64 total = 0;
    for (const DemoStockBatch& batch : shop.stock)
        total += batch.productId == productId ? batch.quantity : 0;
    return total;
}

qint64 onHandUnitsAt(const DemoShop& shop, const QString& productId, const QString& locationId)
{
    qint64 total = 0;
    for (const DemoStockBatch& batch : shop.stock)
        total += batch.productId == productId && batch.locationId == locationId ? batch.quantity : 0;
    return total;
}

QString onHandQty(const DemoShop& shop, const QString& productId)
{
    return formatPlain(onHandUnits(shop, productId), quantityScale);
}

DemoStockBatch& receiveStock(DemoShop& shop, const QString& productId, const QString& locationId,
                             const QString& batchCode, qint64 quantity, std::optional<QDate> mfgDate,
                             std::optional<QDate> expiryDate)
{
    // A batch is matched by product, location and code; on a match the dates passed in are ignored
    // and its own stay.
    for (DemoStockBatch& batch : shop.stock) {
        if (batch.productId == productId && batch.locationId == locationId && batch.batchCode == batchCode) {
            batch.quantity += quantity;
            return batch;
        }
    }
    return shop.stock.emplace_back(DemoStockBatch{QStringLiteral("batch-%1").arg(shop.nextBatchNumber++), productId,
                                                  locationId, batchCode, mfgDate, expiryDate, quantity});
}

std::vector<DemoStockBatch*> batchesAt(DemoShop& shop, const QString& productId, const QString& locationId)
{
    std::vector<DemoStockBatch*> found;
    for (DemoStockBatch& batch : shop.stock) {
        if (batch.productId == productId && batch.locationId == locationId)
            found.push_back(&batch);
    }
    std::stable_sort(found.begin(), found.end(), expiresEarlier);
    return found;
}

void takeStock(DemoShop& shop, const QString& productId, const QString& locationId, qint64 quantity)
{
    std::vector<DemoStockBatch*> batches = batchesAt(shop, productId, locationId);
    if (batches.empty()) {
        receiveStock(shop, productId, locationId, unbatchedCode, -quantity);
        return;
    }
    // Each batch but the last gives what it holds, and one below zero gives nothing. Taking 7000
    // from batches of 3000 and 2000 leaves 0 and -2000. The quantity must not be negative, as
    // clamp needs its upper bound at or above 0.
    for (DemoStockBatch* batch : batches) {
        const qint64 taken = batch == batches.back() ? quantity : std::clamp(batch->quantity, qint64(0), quantity);
        batch->quantity -= taken;
        quantity -= taken;
    }
}

void returnToStock(DemoShop& shop, const QString& productId, const QString& locationId, qint64 quantity)
{
    const std::vector<DemoStockBatch*> batches = batchesAt(shop, productId, locationId);
    // The earliest batch gets the goods even if takeStock drew them from a later one.
    if (batches.empty())
        receiveStock(shop, productId, locationId, unbatchedCode, quantity);
    else
        batches.front()->quantity += quantity;
}

}  // namespace trovel::demo
