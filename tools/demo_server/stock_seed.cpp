/*
 * Fills a new shop with stock in two passes that both go through addBatch. The first books the
 * fixed table of opening batches; the second gives the remaining products one generated batch
 * each. The order matters, because the second pass passes over products that already have stock.
 * Dates are reckoned from the given day, so the near-expiry goods stay near expiry whenever the
 * data is seeded.
 */
#include "demo_amount.h"
#include "demo_data.h"

namespace trovel::demo {

namespace {

struct OpeningBatch {
    const char* productId;
    const char* locationId;
    const char* batchCode;
    // Decimal text such as "640.5", turned into thousandths by seedStock. A text that cannot be
    // parsed makes value() throw while seeding.
    const char* quantity;
    int expiresInDays;  // 0: the goods do not expire
};

// Some batches expire within 30 days, as a shop's shelves do; the wheat bran and the toxin
// binder are out of stock.
const OpeningBatch openingBatches[] = {
    {"prod-cattle-50", "loc-shop", "CF50-2411A", "80", 150},
    {"prod-cattle-50", "loc-godown", "CF50-2412B", "40", 210},
    {"prod-layer-50", "loc-shop", "PL50-2410A", "64", 25},
    {"prod-fish-25", "loc-shop", "FF25-2411A", "12", 300},
    {"prod-cotton-cake", "loc-shop", "CSC-2411A", "640.5", 20},
    {"prod-mineral-1", "loc-shop", "MM1-2409A", "35", 400},
    {"prod-mineral-1", "loc-shop", "MM1-2412B", "50", 540},
    {"prod-calcium-5l", "loc-shop", "CAL-2406A", "9", 12},
    {"prod-goat-25", "loc-shop", "GF25-2411A", "40", 120},
    {"prod-broiler-50", "loc-shop", "BS50-2411A", "25", 90},
    {"prod-groundnut-cake", "loc-shop", "GNC-2411A", "600", 45},
    {"prod-groundnut-cake", "loc-godown", "GNC-2412B", "250", 75},
    {"prod-maize", "loc-shop", "MZ-2411A", "900", 200},
    {"prod-maize", "loc-godown", "MZ-2412B", "300", 230},
    {"prod-liver-tonic", "loc-shop", "LT-2405A", "18", 28},
    {"prod-salt-lick", "loc-shop", "SL-2410A", "30", 0},
    {"prod-vitamin-premix", "loc-shop", "VP-2410A", "4", 60},
    {"prod-yeast", "loc-shop", "YC-2410A", "14", 35},
};

// Books the batch as received thirty days before today. Zero days leaves the expiry unset.
void addBatch(DemoShop& shop, const QString& productId, const QString& locationId, const QString& batchCode,
              qint64 quantity, const QDate& today, int expiresInDays)
{
    std::optional<QDate> expiry;
    if (expiresInDays > 0)
        expiry = today.addDays(expiresInDays);
    receiveStock(shop, productId, locationId, batchCode, quantity, today.addDays(-30), expiry);
}

}  // namespace

void seedStock(DemoShop& shop, const QDate& today)
{
    for (const OpeningBatch& batch : openingBatches)
        addBatch(shop, batch.productId, batch.locationId, batch.batchCode,
                 parseUnits(batch.quantity, quantityScale).value(), today, batch.expiresInDays);
    // The rest of the catalogue: one batch each at the shop, every sixth close to expiry.
    int number = 0;
    for (const DemoProduct& product : shop.products) {
        if (onHandUnits(shop, product.id) != 0 || product.id == QLatin1String("prod-bran-40") ||
            product.id == QLatin1String("prod-toxin-binder"))
            continue;
        // The first, seventh and thirteenth products expire in 10, 16 and 22 days. Others get
        // longer: number 1 gives 123 days. Neither branch can give 0, so these batches do expire.
        const int expiresIn = number % 6 == 0 ? 10 + number % 20 : 120 + number * 3;
        addBatch(shop, product.id, QStringLiteral("loc-shop"), product.sku + QStringLiteral("-S1"),
                 qint64(60 + number) * 1000, today, expiresIn);
        // Counts only products given a batch here, so those passed over do not upset the rhythm of
        // six.
        ++number;
    }
}

}  // namespace trovel::demo
