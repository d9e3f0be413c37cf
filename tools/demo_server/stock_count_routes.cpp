// Physical stock counts: started for one location, batches recorded against what the shop holds
// of them, then posted (the held stock becomes what was counted) or cancelled.
#include "add_route.h"
#include "demo_amount.h"
#include "demo_routes.h"
#include "request_reading.h"
#include "shop_caller.h"

namespace trovel::demo {

namespace {

// The one status in which lines can be recorded and a count can be posted or cancelled;
// requireOpenCount compares against it.
const QString countingStatus = QStringLiteral("IN_PROGRESS");

std::string countText(const QString& value) { return value.toStdString(); }

// The reference points into the shop's vector of counts. startCount appends to that vector, which
// can move its elements, so do not keep the reference across such a call.
DemoStockCount& requireCount(DemoShop& shop, const QString& id)
{
    for (DemoStockCount& count : shop.stockCounts.counts) {
        if (count.id == id)
            return count;
    }
    throw HttpError{404, "NOT_FOUND", QStringLiteral("Stock count not found")};
}

// Guards the handlers that change a count. No handler here sets a count back to IN_PROGRESS, so
// posting and cancelling are final. A later attempt gets a 409 such as "The stock count is
// posted".
DemoStockCount& requireOpenCount(DemoShop& shop, const QString& id)
{
    DemoStockCount& count = requireCount(shop, id);
    if (count.status != countingStatus)
        throw HttpError{409, "CONFLICT", QStringLiteral("The stock count is %1").arg(count.status.toLower())};
    return count;
}

// Gives null for an unknown id and leaves the meaning to the caller: recordLine refuses the
// request, while detailOfCount shows an empty batch code.
DemoStockBatch* findBatch(DemoShop& shop, const QString& id)
{
    for (DemoStockBatch& batch : shop.stock) {
        if (batch.id == id)
            return &batch;
    }
    return nullptr;
}

// Null for a count that is still open, since only posting and cancelling set the completion time.
Json optionalTime(const std::optional<QDateTime>& time)
{
    return time ? Json(isoUtc(*time)) : Json(nullptr);
}

// One row of the list. A location that can no longer be found is shown by its id, so the name is
// not left blank.
Json summaryOfCount(DemoShop& shop, const DemoStockCount& count)
{
    const DemoLocation* location = shop.findLocation(count.locationId);
    return {{"id", countText(count.id)},
            {"location_name", countText(location ? location->name : count.locationId)},
            {"count_mode", countText(count.countMode)},
            {"status", countText(count.status)},
            {"started_at", isoUtc(count.startedAt)},
            {"completed_at", optionalTime(count.completedAt)}};
}

// The full count with its lines. Quantities come from the line as recorded, while the names and
// codes are looked up at the time of the request.
Json detailOfCount(DemoShop& shop, const DemoStockCount& count)
{
    Json lines = Json::array();
    for (const DemoCountLine& line : count.lines) {
        // A product or batch that is gone gives empty texts instead of failing the whole reply;
        // the line's own ids still tell what was counted.
        const DemoProduct* product = shop.findProduct(line.productId);
        const DemoStockBatch* batch = findBatch(shop, line.batchId);
        lines.push_back({{"id", countText(line.id)},
                         {"product_id", countText(line.productId)},
                         {"batch_id", countText(line.batchId)},
                         {"product_name", countText(product ? product->name : QString())},
                         {"sku", countText(product ? product->sku : QString())},
                         {"batch_code", countText(batch ? batch->batchCode : QString())},
                         {"expected_qty", countText(formatPlain(line.expected, quantityScale))},
                         {"counted_qty", countText(formatPlain(line.counted, quantityScale))},
                         {"variance_qty", countText(formatPlain(line.variance(), quantityScale))},
                         {"reason", textOrNull(line.reason)}});
    }
    return {{"id", countText(count.id)},
            {"location_id", countText(count.locationId)},
            {"count_mode", countText(count.countMode)},
            {"status", countText(count.status)},
            {"started_at", isoUtc(count.startedAt)},
            {"completed_at", optionalTime(count.completedAt)},
            {"lines", std::move(lines)}};
}

// Reads a paging number from the query. Zero is accepted, so a limit of 0 gives an empty page.
int countQueryNumber(const QHttpServerRequest& request, const QString& key, int fallback)
{
    const QString text = queryText(request, key);
    bool ok = false;
    const int value = text.toInt(&ok);
    // Tested before ok, because an empty text also fails to convert and would otherwise be refused
    // instead of taking the fallback. "ten" and "-5" are refused below.
    if (text.isEmpty())
        return fallback;
    if (!ok || value < 0)
        throw validationError(key + QStringLiteral(" must be a whole number"));
    return value;
}

// Newest first.
JsonReply listCounts(DemoState& state, const QHttpServerRequest& request)
{
    const ShopCaller caller = requireShopCaller(state, request);
    requirePermission(caller, "stock.count");
    const int limit = countQueryNumber(request, QStringLiteral("limit"), 50);
    const int offset = countQueryNumber(request, QStringLiteral("offset"), 0);
    const std::vector<DemoStockCount>& counts = caller.shop.stockCounts.counts;
    Json rows = Json::array();
    // Counts are appended as they start, so walking backwards gives the newest first. With sc-1 to
    // sc-4, offset 1 and limit 2, the page holds sc-3 and sc-2. An offset past the end is cut to
    // the number of counts, because moving the iterator beyond rend would be undefined; the page
    // is then empty.
    for (auto it = counts.rbegin() + std::min<std::ptrdiff_t>(offset, std::ssize(counts));
         it != counts.rend() && rows.size() < std::size_t(limit); ++it)
        rows.push_back(summaryOfCount(caller.shop, *it));
    return {{{"stock_counts", std::move(rows)}}};
}

// Opens a count without lines. Its location is fixed here and decides which batches recordLine
// will accept.
JsonReply startCount(DemoState& state, const QHttpServerRequest& request)
{
    const ShopCaller caller = requireShopCaller(state, request);
    requirePermission(caller, "stock.count");
    const Json body = requestObject(request);
    DemoStockCount count;
    count.locationId = requireText(body, "location_id");
    if (!caller.shop.findLocation(count.locationId))
        throw validationError(QStringLiteral("Unknown location %1").arg(count.locationId));
    count.countMode = requireText(body, "count_mode");
    if (count.countMode != QLatin1String("CYCLE") && count.countMode != QLatin1String("FULL"))
        throw validationError(QStringLiteral("The count mode is CYCLE or FULL"));
    count.status = countingStatus;
    count.startedAt = QDateTime::currentDateTimeUtc();
    // The number is taken only after location and mode have passed, so a refused request uses none
    // up.
    count.id = QStringLiteral("sc-%1").arg(caller.shop.stockCounts.nextNumber++);
    caller.shop.stockCounts.counts.push_back(count);
    return {{{"id", countText(count.id)}}, 201};
}

// Works in any status, so a posted or cancelled count can still be looked at.
JsonReply countDetail(DemoState& state, const QString& id, const QHttpServerRequest& request)
{
    const ShopCaller caller = requireShopCaller(state, request);
    requirePermission(caller, "stock.count");
    return {detailOfCount(caller.shop, requireCount(caller.shop, id))};
}

// Offers the batches of one product at the count's location, with the ids that recordLine expects
// back.
JsonReply countBatches(DemoState& state, const QString& id, const QHttpServerRequest& request)
{
    const ShopCaller caller = requireShopCaller(state, request);
    requirePermission(caller, "stock.count");
    const DemoStockCount& count = requireCount(caller.shop, id);
    const QString productId = queryText(request, QStringLiteral("product_id"));
    if (!caller.shop.findProduct(productId))
        throw validationError(QStringLiteral("Unknown product %1").arg(productId));
    Json batches = Json::array();
    for (const DemoStockBatch* batch : batchesAt(caller.shop, productId, count.locationId))
        batches.push_back({{"id", countText(batch->id)},
                           {"batch_code", countText(batch->batchCode)},
                           {"available_qty", countText(formatPlain(batch->quantity, quantityScale))}});
    return {{{"batches", std::move(batches)}}};
}

// A batch counted again replaces its line.
JsonReply recordLine(DemoState& state, const QString& id, const QHttpServerRequest& request)
{
    const ShopCaller caller = requireShopCaller(state, request);
    requirePermission(caller, "stock.count");
    DemoStockCount& count = requireOpenCount(caller.shop, id);
    const Json body = requestObject(request);
    const QString productId = requireText(body, "product_id");
    const QString batchId = requireText(body, "batch_id");
    // The batch must match both the product named in the body and the count's location. Otherwise
    // posting could change stock somewhere else, or value the difference at another product's
    // price.
    const DemoStockBatch* batch = findBatch(caller.shop, batchId);
    if (!batch || batch->productId != productId || batch->locationId != count.locationId)
        throw validationError(QStringLiteral("The batch is not of this product at the count's location"));
    // Quantities are held in thousandths: "12.5" becomes 12500. Zero is a valid result, for a
    // batch that turned out to be gone.
    const std::optional<qint64> counted = parseUnits(requireText(body, "counted_qty"), quantityScale);
    if (!counted || *counted < 0)
        throw validationError(QStringLiteral("The counted quantity is a plain decimal of zero or more"));
    // Freezes the held quantity at this moment as the expected one. Stock that moves later does
    // not alter the line's variance.
    DemoCountLine line{QString(), productId, batchId, batch->quantity, *counted,
                       optionalText(body, "reason").value_or(QString()).trimmed()};
    // Each batch has at most one line in a count. Were a second one added, posting would apply
    // both variances to the same batch.
    for (DemoCountLine& held : count.lines) {
        if (held.batchId == batchId) {
            // The line keeps its id and its place, while the expected quantity, count and reason
            // are all taken afresh. The reply then carries no 201, since nothing new was made.
            line.id = held.id;
            held = line;
            return {{{"id", countText(line.id)}}};
        }
    }
    // Numbered from the current size, so the first line of sc-3 is sc-3-line-1. This stays unique
    // because lines are replaced in place and not removed.
    line.id = QStringLiteral("%1-line-%2").arg(count.id).arg(count.lines.size() + 1);
    count.lines.push_back(line);
    return {{{"id", countText(line.id)}}, 201};
}

// Each batch with a variance is set to what was counted; the value moves at the selling price.
JsonReply postCount(DemoState& state, const QString& id, const QHttpServerRequest& request)
{
    const ShopCaller caller = requireShopCaller(state, request);
    requirePermission(caller, "stock.count");
    DemoStockCount& count = requireOpenCount(caller.shop, id);
    int adjusted = 0;
    // A price in paise times a quantity in thousandths, summed over the lines, can outgrow 64
    // bits. Summing first and dividing once also avoids a rounding error per line.
    __int128 valueDelta = 0;  // paise × thousandths
    for (const DemoCountLine& line : count.lines) {
        if (line.variance() == 0)
            continue;
        // Adds the variance instead of writing the counted figure, so stock moved since the line
        // was recorded stays moved. With a variance of -2000, a batch now at 75000 goes to 73000.
        if (DemoStockBatch* batch = findBatch(caller.shop, line.batchId))
            batch->quantity += line.variance();
        if (const DemoProduct* product = caller.shop.findProduct(line.productId))
            valueDelta += __int128(paiseOf(product->sellingPrice)) * line.variance();
        // Counts the lines that had a variance; lines that matched the held stock are not in the
        // reply's figure.
        ++adjusted;
    }
    // Closes the count. A second post is then stopped by requireOpenCount, which keeps the
    // variances from being applied twice.
    count.status = QStringLiteral("POSTED");
    count.completedAt = QDateTime::currentDateTimeUtc();
    // The division is done on the amount without its sign and the sign put back, so a loss rounds
    // like a gain of the same size. Half a unit missing at 1250.00 is 125000 × -500 = -62500000,
    // which gives -62500 paise, or "-625.00".
    const qint64 paise = valueDelta < 0 ? -divideRounded(-valueDelta, 1000) : divideRounded(valueDelta, 1000);
    return {{{"lines_adjusted", adjusted}, {"net_value_delta", countText(formatFixed(paise, moneyScale))}}};
}

// Ends a count without touching the stock, since only posting changes it. The recorded lines stay
// readable.
JsonReply cancelCount(DemoState& state, const QString& id, const QHttpServerRequest& request)
{
    const ShopCaller caller = requireShopCaller(state, request);
    requirePermission(caller, "stock.count");
    DemoStockCount& count = requireOpenCount(caller.shop, id);
    count.status = QStringLiteral("CANCELLED");
    count.completedAt = QDateTime::currentDateTimeUtc();
    return {{{"id", countText(count.id)}, {"status", countText(count.status)}}};
}

}  // namespace

// Binds the paths to the handlers above, which check the caller and the permission themselves.
// They hold the state by reference, so it must outlive the server.
void addStockCountRoutes(QHttpServer& server, DemoState& state)
{
    using Method = QHttpServerRequest::Method;
    addRoute(server, Method::Get, "/api/v1/stock-counts",
             [&state](const QHttpServerRequest& request) { return listCounts(state, request); });
    addRoute(server, Method::Post, "/api/v1/stock-counts",
             [&state](const QHttpServerRequest& request) { return startCount(state, request); });
    addRoute<QString>(server, Method::Get, "/api/v1/stock-counts/<arg>",
                      [&state](const QString& id, const QHttpServerRequest& request) { return countDetail(state, id, request); });
    addRoute<QString>(server, Method::Get, "/api/v1/stock-counts/<arg>/batches",
                      [&state](const QString& id, const QHttpServerRequest& request) { return countBatches(state, id, request); });
    addRoute<QString>(server, Method::Post, "/api/v1/stock-counts/<arg>/lines",
                      [&state](const QString& id, const QHttpServerRequest& request) { return recordLine(state, id, request); });
    addRoute<QString>(server, Method::Post, "/api/v1/stock-counts/<arg>/post",
                      [&state](const QString& id, const QHttpServerRequest& request) { return postCount(state, id, request); });
    addRoute<QString>(server, Method::Post, "/api/v1/stock-counts/<arg>/cancel",
                      [&state](const QString& id, const QHttpServerRequest& request) { return cancelCount(state, id, request); });
}

}  // namespace trovel::demo
