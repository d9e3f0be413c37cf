// Goods coming into stock: goods-received notes from suppliers (posted with a tare check, listed
// and read back) and contras, goods bought back from credit customers against their balance.
#include "add_route.h"
#include "demo_amount.h"
#include "demo_routes.h"
#include "request_reading.h"
#include "shop_caller.h"

#include <QStringList>

#include <algorithm>

namespace trovel::demo {

namespace {

// Books incoming goods on two paths, supplier notes and customer buy-backs, and reads the notes
// back. Both posting handlers work in two phases: they check the whole request line by line into
// local records, then take a number, add stock through receiveStock, write the supplier's or
// customer's ledger and store the document. Because the checks throw, a refused line leaves stock
// and ledgers as they were. Quantities, weights, costs and money are integers at their own scales,
// so a quantity times a price is brought back to paise before it is added up.
const QStringList stockQualities{"ACCEPTED", "REJECTED", "DAMAGED", "QUARANTINE"};
// A tare above this share of the gross weight needs an override with a reason.
constexpr int tareThresholdPercent = 5;
// Unit costs may carry more decimals than money does.
constexpr int unitCostScale = 4;
// Three decimals, so weights are counted in whole grams: 2.5 kg is 2500.
constexpr int weightScale = 3;
constexpr int grnHistoryLimit = 50;

qint64 requireAmount(const Json& object, const char* key, int scale, bool aboveZero, const QString& what)
{
    // Works in whole units of the given scale: 2.5 at scale 3 becomes 2500. The text in what names
    // the line in the message, so the user can find it among many.
    const std::optional<qint64> units = parseUnits(requireText(object, key), scale);
    if (!units || *units < 0 || (aboveZero && *units == 0))
        throw validationError(QStringLiteral("%1: \"%2\" must be %3").arg(what, QLatin1String(key),
                                                                          aboveZero ? "above zero" : "zero or more"));
    return *units;
}

std::optional<QDate> optionalCalendarDate(const Json& object, const char* key)
{
    // A missing date is fine and yields no value, but one that is present and unreadable stops the
    // request instead of being dropped.
    const std::optional<QString> text = optionalText(object, key);
    if (!text)
        return std::nullopt;
    const QDate date = QDate::fromString(*text, Qt::ISODate);
    if (!date.isValid())
        throw validationError(QStringLiteral("\"%1\" must be a date yyyy-MM-dd").arg(QLatin1String(key)));
    return date;
}

// The result points into body, so the caller must keep body alive while it uses the lines.
// Refusing an empty list here lets requireOneLocation take the first line without a test.
const Json& requireLines(const Json& body)
{
    const auto lines = body.find("lines");
    if (lines == body.end() || !lines->is_array() || lines->empty())
        throw validationError(QStringLiteral("\"lines\" must be a list of at least one line"));
    for (const Json& line : *lines) {
        if (!line.is_object())
            throw validationError(QStringLiteral("Each line must be an object"));
    }
    return *lines;
}

// Every line of one document goes into the same active location.
QString requireOneLocation(DemoShop& shop, const Json& lines)
{
    const QString id = requireText(lines.front(), "location_id");
    for (const Json& line : lines) {
        if (requireText(line, "location_id") != id)
            throw validationError(QStringLiteral("Every line must go into the same location"));
    }
    const DemoLocation* location = shop.findLocation(id);
    if (!location || !location->active)
        throw validationError(QStringLiteral("Location %1 is not an active location").arg(id));
    return id;
}

DemoProduct& requireLineProduct(DemoShop& shop, const Json& line)
{
    DemoProduct* product = shop.findProduct(requireText(line, "product_id"));
    if (!product)
        throw validationError(QStringLiteral("Unknown product %1").arg(requireText(line, "product_id")));
    return *product;
}

QString requireQuality(const Json& line)
{
    const QString quality = requireText(line, "quality_status");
    if (!stockQualities.contains(quality))
        throw validationError(QStringLiteral("Unknown quality status %1").arg(quality));
    return quality;
}

// The line's tare in thousandths of a kilogram by its method.
qint64 tareOf(const Json& line, const QString& what)
{
    // MEASURED takes the weighed tare as sent; STANDARD_PER_BAG multiplies, so 20 bags at 0.120 kg
    // give 20 times 120 = 2400, or 2.400 kg. Any other method is refused.
    const QString method = requireText(line, "tare_method");
    if (method == QLatin1String("MEASURED"))
        return requireAmount(line, "measured_tare_kg", weightScale, false, what);
    if (method != QLatin1String("STANDARD_PER_BAG"))
        throw validationError(QStringLiteral("%1: unknown tare method %2").arg(what, method));
    const auto bags = line.find("bag_count");
    if (bags == line.end() || !bags->is_number_integer() || bags->get<qint64>() < 1)
        throw validationError(QStringLiteral("%1: \"bag_count\" must be a whole number of at least 1").arg(what));
    return bags->get<qint64>() * requireAmount(line, "standard_tare_per_bag_kg", weightScale, false, what);
}

qint64 grnLineValue(const DemoGrnLine& line)
{
    const qint64 quantity = parseUnits(line.receivedQty, quantityScale).value_or(0);
    const qint64 cost = parseUnits(line.unitCost, unitCostScale).value_or(0);
    // The 128-bit product leaves room for large inputs. A quantity of 2.500 at 12.3400 is 2500
    // times 123400 = 308500000, and dividing by 100000 gives 3085 paise, or 30.85.
    return divideRounded(__int128(quantity) * cost, 100000);  // thousandths times 10^-4 to paise
}

// The name is looked up on reading, so a renamed supplier shows its present name on old notes; an
// id that finds no supplier is shown itself.
QString supplierNameOf(DemoShop& shop, const DemoGrn& grn)
{
    const DemoSupplier* supplier = shop.findSupplier(grn.supplierId);
    return supplier ? supplier->name : grn.supplierId;
}

JsonReply postGrn(DemoState& state, const QHttpServerRequest& request)
{
    const ShopCaller caller = requireShopCaller(state, request);
    requirePermission(caller, "grn.post");
    DemoShop& shop = caller.shop;
    const Json body = requestObject(request);

    DemoSupplier* supplier = shop.findSupplier(requireText(body, "supplier_id"));
    if (!supplier || !supplier->active)
        throw validationError(QStringLiteral("Choose an active supplier"));
    const Json& lines = requireLines(body);
    const QString locationId = requireOneLocation(shop, lines);
    const bool overrideTare = optionalFlag(body, "override_tare", false);
    const QString reason = optionalText(body, "override_tare_reason").value_or(QString()).trimmed();
    if (overrideTare && reason.isEmpty())
        throw validationError(QStringLiteral("A tare override needs a reason"));

    // Filled in locally and moved into the shop at the end, so an exception in the loop below
    // discards it whole.
    DemoGrn grn;
    grn.supplierId = supplier->id;
    grn.supplierDocumentNo = optionalText(body, "supplier_document_no").value_or(QString()).trimmed();
    grn.vehicleNo = optionalText(body, "vehicle_no").value_or(QString()).trimmed();
    grn.locationId = locationId;
    qint64 netWeight = 0;
    bool weighed = false;
    int number = 0;
    for (const Json& line : lines) {
        const QString what = QStringLiteral("Line %1").arg(++number);
        const DemoProduct& product = requireLineProduct(shop, line);
        DemoGrnLine kept;
        kept.productId = product.id;
        kept.batchCode = requireText(line, "batch_code").trimmed();
        if (kept.batchCode.isEmpty())
            throw validationError(what + QStringLiteral(": a batch code is required"));
        kept.mfgDate = optionalCalendarDate(line, "manufacture_date");
        kept.expiryDate = optionalCalendarDate(line, "expiry_date");
        kept.receivedQty = formatPlain(requireAmount(line, "received_qty", quantityScale, true, what), quantityScale);
        kept.uomId = requireText(line, "uom_id");
        kept.unitCost = formatPlain(requireAmount(line, "unit_cost", unitCostScale, false, what), unitCostScale);
        kept.qualityStatus = requireQuality(line);
        // Weighing is optional per line: without a gross weight the tare fields are not read and
        // the line adds nothing to the net weight.
        if (line.contains("gross_weight_kg")) {
            const qint64 gross = requireAmount(line, "gross_weight_kg", weightScale, true, what);
            const qint64 tare = tareOf(line, what);
            // Compared by cross-multiplying, which avoids fractions. For 50.000 kg gross, a tare
            // of 2.500 gives 250000 against 250000 and passes; 2.501 gives 250100 and ends in a
            // 409 unless overridden.
            if (tare * 100 > gross * tareThresholdPercent && !overrideTare)
                throw HttpError{
                    409, "CONFLICT",
                    QStringLiteral("%1: tare weight exceeds the allowed threshold of %2% of the gross weight")
                        .arg(what)
                        .arg(tareThresholdPercent)};
            netWeight += gross - tare;
            weighed = true;
        }
        grn.lines.push_back(std::move(kept));
    }

    // takeNumber can throw, which is what takeContraNumber guards against, so it runs before the
    // id counter, stock or ledger is touched. The id has a counter of its own, apart from the note
    // number.
    grn.grnNumber = shop.books.takeNumber(QStringLiteral("GRN"));
    grn.id = QStringLiteral("grn-%1").arg(shop.goodsIn.nextGrnNumber++);
    // The flag tells a note with no weighed line, kept as empty text, from one whose net weight is
    // zero.
    grn.netWeightKg = weighed ? formatPlain(netWeight, weightScale) : QString();
    grn.overrideReason = overrideTare ? reason : QString();
    grn.postedAt = QDateTime::currentDateTimeUtc();
    // Rejected goods go back with the lorry: they are neither stocked nor owed for.
    qint64 value = 0;
    // Rejected lines remain on the note for reading back. DAMAGED and QUARANTINE goods are both
    // stocked and owed for, like ACCEPTED ones.
    for (const DemoGrnLine& line : grn.lines) {
        if (line.qualityStatus == QLatin1String("REJECTED"))
            continue;
        value += grnLineValue(line);
        receiveStock(shop, line.productId, locationId, line.batchCode,
                     parseUnits(line.receivedQty, quantityScale).value_or(0), line.mfgDate, line.expiryDate);
    }
    // Reads the id, time and number from grn, so it must come before the move below. The row is
    // written even when its value is 0.00, as for a note of rejected lines alone.
    supplier->ledger.push_back({QStringLiteral("sle-") + grn.id, grn.postedAt, "GRN", grn.id, "0.00",
                                formatFixed(value, moneyScale), grn.grnNumber});
    const DemoGrn& booked = shop.goodsIn.grns.emplace_back(std::move(grn));
    return {{{"grn_id", booked.id.toStdString()}, {"grn_number", booked.grnNumber.toStdString()}}, 201};
}

JsonReply listGrns(DemoState& state, const QHttpServerRequest& request)
{
    const ShopCaller caller = requireShopCaller(state, request);
    requirePermission(caller, "grn.post");
    const QString query = queryText(request, QStringLiteral("q")).trimmed();
    bool ok = false;
    const int asked = queryText(request, QStringLiteral("limit")).toInt(&ok);
    // A limit that is unreadable or below 1 becomes 50, and 200 is cut to 50; an unreadable or
    // negative offset becomes 0.
    const int limit = ok && asked > 0 ? std::min(asked, grnHistoryLimit) : grnHistoryLimit;
    const int offset = std::max(0, queryText(request, QStringLiteral("offset")).toInt());
    Json rows = Json::array();
    int skipped = 0;
    const std::vector<DemoGrn>& grns = caller.shop.goodsIn.grns;
    // Notes are stored oldest first, so walking backwards gives the newest first, and the loop
    // ends as soon as the page is full.
    for (auto grn = grns.rbegin(); grn != grns.rend() && int(rows.size()) < limit; ++grn) {
        const QString supplierName = supplierNameOf(caller.shop, *grn);
        if (!query.isEmpty() && !grn->grnNumber.contains(query, Qt::CaseInsensitive)
            && !supplierName.contains(query, Qt::CaseInsensitive))
            continue;
        // Counts matches alone, so the offset pages through the filtered list: with limit 20 and
        // offset 20 the reply starts at the 21st match.
        if (skipped++ < offset)
            continue;
        rows.push_back({{"id", grn->id.toStdString()},
                        {"grn_number", grn->grnNumber.toStdString()},
                        {"supplier_name", supplierName.toStdString()},
                        {"supplier_document_no", textOrNull(grn->supplierDocumentNo)},
                        {"posted_at", isoUtc(grn->postedAt)}});
    }
    return {{{"grns", std::move(rows)}}};
}

JsonReply grnDetail(DemoState& state, const QString& id, const QHttpServerRequest& request)
{
    const ShopCaller caller = requireShopCaller(state, request);
    requirePermission(caller, "grn.post");
    const std::vector<DemoGrn>& grns = caller.shop.goodsIn.grns;
    const auto grn = std::find_if(grns.begin(), grns.end(), [&](const DemoGrn& g) { return g.id == id; });
    if (grn == grns.end())
        throw HttpError{404, "NOT_FOUND", "GRN not found"};
    Json lines = Json::array();
    for (const DemoGrnLine& line : grn->lines) {
        // Product and unit are looked up afresh and may not be found. The name then falls back to
        // the product id, the SKU to empty text, and the unit code first to the product's own and
        // then to empty text.
        const DemoProduct* product = caller.shop.findProduct(line.productId);
        const DemoUom* uom = caller.shop.findUom(line.uomId);
        lines.push_back({{"product_name", (product ? product->name : line.productId).toStdString()},
                         {"sku", (product ? product->sku : QString()).toStdString()},
                         {"batch_code", line.batchCode.toStdString()},
                         {"received_qty", line.receivedQty.toStdString()},
                         {"uom_code", (uom ? uom->code : product ? product->uomCode : QString()).toStdString()},
                         {"unit_cost", line.unitCost.toStdString()},
                         {"quality_status", line.qualityStatus.toStdString()}});
    }
    return {{{"id", grn->id.toStdString()},
             {"grn_number", grn->grnNumber.toStdString()},
             {"supplier_name", supplierNameOf(caller.shop, *grn).toStdString()},
             {"supplier_document_no", textOrNull(grn->supplierDocumentNo)},
             {"vehicle_no", textOrNull(grn->vehicleNo)},
             {"net_weight_kg", textOrNull(grn->netWeightKg)},
             {"posted_at", isoUtc(grn->postedAt)},
             {"lines", std::move(lines)}}};
}

// The open year's CONTRA series numbers a contra when the shop has set one up; until then the
// demo numbers them itself.
QString takeContraNumber(DemoShop& shop, int counter)
{
    // Any HttpError from the series is taken to mean that it cannot number the contra, and posting
    // goes on with a built number: counter 7 ends in /00007.
    try {
        return shop.books.takeNumber(QStringLiteral("CONTRA"));
    } catch (const HttpError&) {
        return QStringLiteral("CTR/%1/%2")
            .arg(financialYearSpan(QDateTime::currentDateTimeUtc().toLocalTime().date()))
            .arg(counter, 5, 10, QLatin1Char('0'));
    }
}

JsonReply postContra(DemoState& state, const QHttpServerRequest& request)
{
    const ShopCaller caller = requireShopCaller(state, request);
    requirePermission(caller, "contra.approve");
    DemoShop& shop = caller.shop;
    const Json body = requestObject(request);
    DemoCustomer* customer = shop.findCustomer(requireText(body, "customer_id"));
    if (!customer || !customer->active)
        throw validationError(QStringLiteral("Choose an active customer"));
    const QString reference = optionalText(body, "source_reference").value_or(QString()).trimmed();
    const Json& lines = requireLines(body);
    const QString locationId = requireOneLocation(shop, lines);

    // Holds the checked lines until the whole request has passed; stock is added later, once the
    // contra has its number.
    struct TakenBack {
        QString productId;
        QString batchCode;
        std::optional<QDate> mfgDate;
        std::optional<QDate> expiryDate;
        qint64 quantity;
    };
    std::vector<TakenBack> taken;
    qint64 total = 0;
    int number = 0;
    for (const Json& line : lines) {
        const QString what = QStringLiteral("Line %1").arg(++number);
        const DemoProduct& product = requireLineProduct(shop, line);
        const QString batch = requireText(line, "batch_code").trimmed();
        // Products marked batchRequired insist on a batch; for the rest it may be blank and is
        // filled in when the stock is received.
        if (product.batchRequired && batch.isEmpty())
            throw validationError(what + QStringLiteral(": ") + product.name + QStringLiteral(" needs a batch code"));
        const qint64 quantity = requireAmount(line, "quantity", quantityScale, true, what);
        const qint64 price = requireAmount(line, "valuation_unit_price", moneyScale, false, what);
        // Both fields must be sent, and the quality must be a known one, but neither value is
        // stored.
        requireText(line, "uom_id");
        requireQuality(line);
        // Rounded line by line, so the total is the sum of the rounded line values: 1.500 at 80.00
        // is 1500 times 8000 / 1000 = 12000 paise.
        total += divideRounded(__int128(quantity) * price, 1000);
        taken.push_back({product.id, batch, optionalCalendarDate(line, "manufacture_date"),
                         optionalCalendarDate(line, "expiry_date"), quantity});
    }

    DemoContra contra;
    // Taken once and used for both the id and a fallback number; it advances even when the shop's
    // own series supplies the number.
    const int counter = shop.goodsIn.nextContraNumber++;
    contra.id = QStringLiteral("contra-%1").arg(counter);
    contra.contraNumber = takeContraNumber(shop, counter);
    contra.customerId = customer->id;
    contra.locationId = locationId;
    contra.totalValue = formatFixed(total, moneyScale);
    contra.postedAt = QDateTime::currentDateTimeUtc();
    for (const TakenBack& line : taken) {
        // Goods without a batch of their own are kept under the contra's number.
        receiveStock(shop, line.productId, locationId, line.batchCode.isEmpty() ? contra.contraNumber : line.batchCode,
                     line.quantity, line.mfgDate, line.expiryDate);
    }
    // Goods taken back lower what the customer owes. The balance may pass below zero: 100.00 less
    // a 120.00 buy-back leaves -20.00.
    customer->balance = formatFixed(paiseOf(customer->balance) - total, moneyScale);
    // The source reference from the request becomes the row's text when given, otherwise one is
    // built from the contra number.
    customer->ledger.push_back({QStringLiteral("le-%1").arg(shop.nextLedgerNumber++), contra.postedAt,
                                QStringLiteral("CONTRA"), contra.id, QStringLiteral("0.00"), contra.totalValue,
                                reference.isEmpty() ? QStringLiteral("Buy-back ") + contra.contraNumber : reference});
    const DemoContra& booked = shop.goodsIn.contras.emplace_back(std::move(contra));
    return {{{"contra_id", booked.id.toStdString()},
             {"contra_number", booked.contraNumber.toStdString()},
             {"total_value", booked.totalValue.toStdString()}},
            201};
}

}  // namespace

void addGoodsInRoutes(QHttpServer& server, DemoState& state)
{
    using Method = QHttpServerRequest::Method;
    // One path serves both posting and listing, told apart by the HTTP method. The callbacks
    // capture state by reference, so it must outlive the server's routes.
    addRoute(server, Method::Post, "/api/v1/procurement/grns",
             [&state](const QHttpServerRequest& request) { return postGrn(state, request); });
    addRoute(server, Method::Get, "/api/v1/procurement/grns",
             [&state](const QHttpServerRequest& request) { return listGrns(state, request); });
    addRoute<QString>(server, Method::Get, "/api/v1/procurement/grns/<arg>",
                      [&state](const QString& id, const QHttpServerRequest& request) {
                          return grnDetail(state, id, request);
                      });
    addRoute(server, Method::Post, "/api/v1/contra",
             [&state](const QHttpServerRequest& request) { return postContra(state, request); });
}

}  // namespace trovel::demo
