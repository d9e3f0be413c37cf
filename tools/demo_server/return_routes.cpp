// Sales returns against posted invoices: the look-up by invoice number with what each line may
// still give back, and the posting of a return. Each shop's returns are kept here, beside
// earlier invoices that the demo holds only so that they can be returned against.
#include "add_route.h"
#include "books_data.h"
#include "demo_amount.h"
#include "demo_routes.h"
#include "request_reading.h"
#include "shop_caller.h"

#include <QDate>
#include <QMap>
#include <QStringList>

#include <memory>

namespace trovel::demo {

namespace {

// The texts a return line may give as its condition; the comparison is exact, so "sellable" is
// refused. Only SELLABLE is treated differently further down.
const QStringList conditions{"SELLABLE", "DAMAGED", "EXPIRED", "QUARANTINE", "OTHER"};
const QStringList refundMethods{"CASH", "UPI", "CREDIT_NOTE"};

// The returns of one shop.
struct ShopReturns {
    std::vector<DemoInvoice> archive;     // earlier invoices kept only for returns
    // A line with no entry has had nothing returned. Entries only grow, and postReturn keeps each
    // at or below the quantity sold.
    QMap<QString, qint64> returnedByLine;  // thousandths, by invoice line id
    int nextReturnNumber = 1;
};

// By tenant id.
using ReturnBook = QMap<QString, ShopReturns>;

// Invoice lines carry no id of their own; their place on the invoice names them.
QString lineId(const DemoInvoice& invoice, std::size_t index)
{
    // Places count from one, so index 0 of "inv-archive-3" is "inv-archive-3-L1". The ids are keys
    // of returnedByLine, so the lines of an invoice must keep their order once a return is
    // recorded.
    return QStringLiteral("%1-L%2").arg(invoice.id).arg(index + 1);
}

// Text that does not parse counts as zero, which on a sold quantity means that nothing of the line
// can be returned.
qint64 units(const QString& text, int scale) { return parseUnits(text, scale).value_or(0); }

// The financial year runs from April to March: "2025-26".
const DemoInvoice* findInvoice(DemoShop& shop, const ShopReturns& returns, auto matches)
{
    // The shop's own invoices come first, so an archived one is found only when none of them
    // matches. The result points into the list it was found in and must not be kept past a change
    // to that list.
    for (const DemoInvoice& invoice : shop.invoices) {
        if (matches(invoice))
            return &invoice;
    }
    for (const DemoInvoice& invoice : returns.archive) {
        if (matches(invoice))
            return &invoice;
    }
    return nullptr;
}

// Builds the look-up reply by joining each invoice line with what returnedByLine holds for it. The
// invoice itself is not altered by returns, so the returned and remaining quantities and the
// status are worked out afresh on each call.
Json invoiceJson(const DemoInvoice& invoice, const ShopReturns& returns)
{
    Json lines = Json::array();
    qint64 sold = 0;
    qint64 returned = 0;
    for (std::size_t i = 0; i < invoice.lines.size(); ++i) {
        const DemoInvoiceLine& line = invoice.lines[i];
        const qint64 quantity = units(line.quantity, quantityScale);
        // On this const map, value() gives 0 for a line never returned and adds no entry.
        const qint64 back = returns.returnedByLine.value(lineId(invoice, i));
        sold += quantity;
        returned += back;
        lines.push_back({{"id", lineId(invoice, i).toStdString()},
                         {"product_id", line.productId.toStdString()},
                         {"product_name", line.productName.toStdString()},
                         {"sku", line.sku.toStdString()},
                         {"quantity", line.quantity.toStdString()},
                         {"unit_price", line.unitPrice.toStdString()},
                         {"line_total", line.lineTotal.toStdString()},
                         {"already_returned", formatPlain(back, quantityScale).toStdString()},
                         {"remaining_eligible", formatPlain(quantity - back, quantityScale).toStdString()}});
    }
    // The status compares sums over all lines in thousandths. The seeded invoice sold 1000 + 1000
    // + 6000 = 8000 and has 1000 + 2000 = 3000 back, so it is PARTIALLY_RETURNED. Testing for zero
    // first keeps an invoice with nothing sold at FINALIZED.
    const char* status = returned == 0 ? "FINALIZED" : returned >= sold ? "RETURNED" : "PARTIALLY_RETURNED";
    return {{"id", invoice.id.toStdString()},
            {"invoice_number", invoice.invoiceNumber.toStdString()},
            {"status", status},
            {"grand_total", invoice.grandTotal.toStdString()},
            {"lines", std::move(lines)}};
}

// Answers with one invoice and its returnable quantities. The session and permission are checked
// before the number is read, so a caller without the right learns nothing about which invoices
// exist.
JsonReply lookUpInvoice(DemoState& state, ReturnBook& book, const QHttpServerRequest& request)
{
    const ShopCaller caller = requireShopCaller(state, request);
    requirePermission(caller, "return.create");
    const QString number = queryText(request, QStringLiteral("number")).trimmed();
    if (number.isEmpty())
        throw validationError(QStringLiteral("\"number\" must name an invoice"));
    // The index operator creates an empty record at a shop's first request, so a shop without
    // returns needs no special case.
    const ShopReturns& returns = book[caller.shop.tenant.id];
    const DemoInvoice* invoice = findInvoice(caller.shop, returns, [&](const DemoInvoice& candidate) {
        return candidate.invoiceNumber.compare(number, Qt::CaseInsensitive) == 0;
    });
    if (!invoice)
        throw HttpError{404, "NOT_FOUND", QStringLiteral("No invoice numbered %1").arg(number)};
    return {invoiceJson(*invoice, returns)};
}

// A return line that has passed its checks and waits to be applied. The index is its place in the
// invoice's lines, and the quantity is in thousandths and above zero.
struct AskedLine {
    std::size_t index;
    qint64 quantity;
    QString condition;
};

// Posts a return in two passes: the first checks every line and throws at the first bad one, the
// second adds up the refund and changes returned quantities and stock. Keep new checks in the
// first pass, since nothing here undoes a half-applied return.
JsonReply postReturn(DemoState& state, ReturnBook& book, const QHttpServerRequest& request)
{
    const ShopCaller caller = requireShopCaller(state, request);
    requirePermission(caller, "return.create");
    DemoShop& shop = caller.shop;
    ShopReturns& returns = book[shop.tenant.id];
    const Json body = requestObject(request);

    const QString invoiceId = requireText(body, "original_invoice_id");
    const DemoInvoice* invoice =
        findInvoice(shop, returns, [&](const DemoInvoice& candidate) { return candidate.id == invoiceId; });
    if (!invoice)
        throw HttpError{404, "NOT_FOUND", QStringLiteral("No invoice %1").arg(invoiceId)};
    // Called for its check alone: the reason may be left out or null, but a value of another type
    // than text is refused.
    optionalText(body, "reason");
    const QString method = requireText(body, "refund_method");
    if (!refundMethods.contains(method))
        throw validationError(QStringLiteral("Unknown refund method %1").arg(method));
    const auto lines = body.find("lines");
    if (lines == body.end() || !lines->is_array() || lines->empty())
        throw validationError(QStringLiteral("\"lines\" must be a list of at least one line"));

    std::vector<AskedLine> asked;
    // Sums what this request asks of each line, because the same line may be listed more than
    // once, for instance in two conditions.
    QMap<QString, qint64> askedByLine;
    for (const Json& line : *lines) {
        if (!line.is_object())
            throw validationError(QStringLiteral("Each line must be an object"));
        const QString id = requireText(line, "original_line_id");
        std::size_t index = 0;
        // Line ids are rebuilt and compared rather than taken apart, so a malformed id simply
        // matches none and the index ends at the size.
        while (index < invoice->lines.size() && lineId(*invoice, index) != id)
            ++index;
        if (index == invoice->lines.size())
            throw validationError(QStringLiteral("Line %1 is not on invoice %2").arg(id, invoice->invoiceNumber));
        const DemoInvoiceLine& sold = invoice->lines[index];
        const std::optional<qint64> quantity = parseUnits(requireText(line, "quantity"), quantityScale);
        if (!quantity || *quantity <= 0)
            throw validationError(QStringLiteral("A return quantity must be above zero with at most three decimals"));
        const QString condition = requireText(line, "condition_status");
        if (!conditions.contains(condition))
            throw validationError(QStringLiteral("Unknown condition %1").arg(condition));
        // Sellable goods go back to the location on the invoice, so only goods in another
        // condition must name one. A missing, null, unknown or inactive location ends in the same
        // error.
        if (condition != QLatin1String("SELLABLE")) {
            const std::optional<QString> locationId = optionalText(line, "restock_location_id");
            const DemoLocation* location = locationId ? shop.findLocation(*locationId) : nullptr;
            if (!location || !location->active)
                throw validationError(
                    QStringLiteral("%1 comes back %2 and needs an active location").arg(sold.productName, condition));
        }
        // Added before the comparison so that repeated lines count together. With 6 kg of maize
        // sold and 2 kg already back, 4000 thousandths are eligible; two entries of 3 kg reach
        // 3000, which passes, and then 6000, which is refused.
        askedByLine[id] += *quantity;
        const qint64 eligible = units(sold.quantity, quantityScale) - returns.returnedByLine.value(id);
        if (askedByLine[id] > eligible)
            throw HttpError{422, "RETURN_QUANTITY_EXCEEDED",
                            QStringLiteral("Only %1 of %2 can still be returned")
                                .arg(formatPlain(eligible, quantityScale), sold.productName)};
        asked.push_back({index, *quantity, condition});
    }

    // From here on the request is accepted and state changes.
    qint64 refund = 0;
    for (const AskedLine& line : asked) {
        const DemoInvoiceLine& sold = invoice->lines[line.index];
        // The refund is the returned share of the line total: 2 kg of a 6 kg line worth 18000
        // paise gives 18000 * 2000 / 6000 = 6000 paise. The product is widened to 128 bits before
        // the division. The divisor is above zero, because a line with nothing sold has no
        // eligible quantity and was refused above.
        refund += divideRounded(__int128(units(sold.lineTotal, moneyScale)) * line.quantity,
                                units(sold.quantity, quantityScale));
        // Recording the quantity is what lowers the eligible amount for the next return and the
        // next look-up.
        returns.returnedByLine[lineId(*invoice, line.index)] += line.quantity;
        // Goods in any other condition are refunded but not added to the stock here.
        if (line.condition == QLatin1String("SELLABLE"))
            returnToStock(shop, sold.productId, invoice->locationId, line.quantity);
    }
    // One counter per shop feeds both the id and the printed number, so it is taken once and only
    // after all checks; a refused request uses up no number.
    const int number = returns.nextReturnNumber++;
    const QString returnId = QStringLiteral("ret-%1").arg(number);
    shop.refunds.push_back({returnId, method, formatFixed(refund, moneyScale), QDateTime::currentDateTimeUtc()});
    // The counter is padded to five digits, so 2 prints as 00002. The year comes from the local
    // date, which can differ from the UTC date around midnight. The counter is not reset when the
    // year changes.
    const QString returnNumber =
        QStringLiteral("SR/%1/%2")
            .arg(financialYearSpan(QDateTime::currentDateTimeUtc().toLocalTime().date()))
            .arg(number, 5, 10, QLatin1Char('0'));
    return {{{"return_id", returnId.toStdString()},
             {"return_number", returnNumber.toStdString()},
             {"total_refund", formatFixed(refund, moneyScale).toStdString()}},
            201};
}

// Builds an untaxed line, so the taxable value equals the line total. The total is passed in
// rather than multiplied from price and quantity, so the caller must keep the three in agreement.
DemoInvoiceLine exemptLine(const DemoProduct& product, const QString& quantity, qint64 totalPaise)
{
    DemoInvoiceLine line;
    line.productId = product.id;
    line.productName = product.name;
    line.sku = product.sku;
    line.hsn = product.hsn;
    line.uomCode = product.uomCode;
    line.quantity = quantity;
    line.unitPrice = product.sellingPrice;
    line.taxableValue = formatFixed(totalPaise, moneyScale);
    line.taxTotal = QStringLiteral("0.00");
    line.lineTotal = formatFixed(totalPaise, moneyScale);
    line.taxes = {{"CGST", "0", "0.00"}, {"SGST", "0", "0.00"}};
    return line;
}

// The Selvi Milk Society's invoice of three days ago, which its ledger names: its layer mash
// and two of its six kilograms of maize have come back already.
void seedArchive(DemoShop& shop, ShopReturns& returns)
{
    const DemoProduct* cattle = shop.findProduct("prod-cattle-50");
    const DemoProduct* layer = shop.findProduct("prod-layer-50");
    const DemoProduct* maize = shop.findProduct("prod-maize");
    // Without all three products nothing is seeded, and the shop's returns start empty at number
    // 1.
    if (!cattle || !layer || !maize)
        return;
    DemoInvoice invoice;
    invoice.id = QStringLiteral("inv-archive-3");
    invoice.invoiceNumber = QStringLiteral("SMF/2025-26/00003");
    invoice.clientTransactionId = QStringLiteral("3f6d2b1a-9c4e-4d7b-8a25-6e1f0c9b7d03");
    invoice.locationId = QStringLiteral("loc-shop");
    invoice.customerId = QStringLiteral("cust-selvi");
    invoice.finalizedAt = QDateTime::currentDateTimeUtc().addDays(-3);
    // The totals are in paise: 158000 + 204000 + 18000 = 380000, which is the 3800.00 written as
    // text in the tender and totals below. Change them together.
    invoice.lines = {exemptLine(*cattle, "1", 158000), exemptLine(*layer, "1", 204000),
                     exemptLine(*maize, "6", 18000)};
    invoice.tenders = {{"CREDIT", "3800.00"}};
    invoice.taxableTotal = QStringLiteral("3800.00");
    invoice.taxTotal = QStringLiteral("0.00");
    invoice.grandTotal = QStringLiteral("3800.00");
    invoice.paymentStatus = QStringLiteral("CREDIT");
    // Indexes 1 and 2 are the layer mash and the maize in the list above, so their order matters.
    // These lines must also run before the invoice is moved into the archive, because lineId reads
    // its id.
    returns.returnedByLine[lineId(invoice, 1)] = 1000;
    returns.returnedByLine[lineId(invoice, 2)] = 2000;
    returns.archive.push_back(std::move(invoice));
    // Number 1 stands for the return already made, so the first one posted here is "ret-2".
    returns.nextReturnNumber = 2;
}

}  // namespace

// Sets up the shared return book and registers both routes. The handlers hold the state by
// reference, so it must outlive the server's use of them.
void addReturnRoutes(QHttpServer& server, DemoState& state)
{
    // Lives as long as the routes that hold it, that is as long as the server.
    auto book = std::make_shared<ReturnBook>();
    for (DemoShop& shop : state.data.shops) {
        // Only this shop gets an archived invoice; the records of the others appear at their first
        // request.
        if (shop.tenant.id == QLatin1String("tenant-sri-murugan"))
            seedArchive(shop, (*book)[shop.tenant.id]);
    }
    using Method = QHttpServerRequest::Method;
    // Both handlers copy the same shared pointer, so a posted return shows in the next look-up.
    addRoute(server, Method::Get, "/api/v1/pos/invoices",
             [&state, book](const QHttpServerRequest& request) { return lookUpInvoice(state, *book, request); });
    addRoute(server, Method::Post, "/api/v1/pos/returns",
             [&state, book](const QHttpServerRequest& request) { return postReturn(state, *book, request); });
}

}  // namespace trovel::demo
