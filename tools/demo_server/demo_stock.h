#pragma once

#include <QDate>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

namespace trovel::demo {

struct DemoShop;

// Stock of one batch of a product at one location. The quantity is in thousandths
// (quantityScale) and may fall below zero when a sale takes more than the books hold.
struct DemoStockBatch {
    QString id;
    QString productId;
    QString locationId;
    QString batchCode;
    std::optional<QDate> mfgDate;
    std::optional<QDate> expiryDate;
    qint64 quantity = 0;
};

// What the shop holds of a product, over every location or at one.
qint64 onHandUnits(const DemoShop& shop, const QString& productId);
qint64 onHandUnitsAt(const DemoShop& shop, const QString& productId, const QString& locationId);
// The same as plain decimal text ("118", "848.5").
QString onHandQty(const DemoShop& shop, const QString& productId);

// Adds to the batch of that code at that location, or opens one with the dates given.
DemoStockBatch& receiveStock(DemoShop& shop, const QString& productId, const QString& locationId,
                             const QString& batchCode, qint64 quantity, std::optional<QDate> mfgDate = {},
                             std::optional<QDate> expiryDate = {});
// Takes from the location's batches, earliest expiry first; what they lack is taken below zero
// from the last one (or from a batch opened for it when the location holds none).
void takeStock(DemoShop& shop, const QString& productId, const QString& locationId, qint64 quantity);
// Puts sold goods back at the location: into the batch that would be sold first.
void returnToStock(DemoShop& shop, const QString& productId, const QString& locationId, qint64 quantity);
// The product's batches at the location, earliest expiry first (no expiry last).
std::vector<DemoStockBatch*> batchesAt(DemoShop& shop, const QString& productId, const QString& locationId);

}  // namespace trovel::demo
