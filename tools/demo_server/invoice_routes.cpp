// The invoice archive: the shop's invoices, those posted before the server started included, listed
// newest first with a search over number and customer, and each in full with the shop's
// letterhead as printed on it.
#include "add_route.h"
#include "demo_amount.h"
#include "demo_routes.h"
#include "request_reading.h"
#include "shop_caller.h"
#include "store_profile_json.h"

#include <algorithm>

namespace trovel::demo {

namespace {

std::string text(const QString& value) { return value.toStdString(); }

// The letterhead printed on an invoice is the shop's store profile as it stands; a shop without
// one prints its tenant's name, GSTIN and city.
Json letterhead(const DemoShop& shop)
{
    if (!shop.storeProfile.legalName.isEmpty())
        return storeProfileJson(shop.storeProfile);
    const DemoTenant& tenant = shop.tenant;
    return {{"legal_name", text(tenant.name)}, {"gstin", textOrNull(tenant.gstin)}, {"city", text(tenant.city)},
            {"state_code", "33"}};
}

// Looks the name up at the time of the request, so a renamed customer appears under the new name
// on old invoices. The result is empty for a walk-in sale and for an id that is no longer found.
QString customerName(DemoShop& shop, const DemoInvoice& invoice)
{
    if (invoice.customerId.isEmpty())
        return {};
    const DemoCustomer* customer = shop.findCustomer(invoice.customerId);
    return customer ? customer->name : QString();
}

// One row of the list. Amounts go out as the stored text, which spares the client any
// floating-point error.
Json summaryJson(DemoShop& shop, const DemoInvoice& invoice)
{
    return {{"id", text(invoice.id)},
            {"invoice_number", text(invoice.invoiceNumber)},
            {"customer_name", textOrNull(customerName(shop, invoice))},
            {"grand_total", text(invoice.grandTotal)},
            {"payment_status", text(invoice.paymentStatus)},
            {"finalized_at", isoUtc(invoice.finalizedAt)}};
}

// Adds the subtotal up from the lines, since the invoice itself stores taxable, tax and grand
// totals. Lines of 1234.56 under a grand total of 1234.00 give a rounding of minus 56 paise.
Json detailJson(DemoShop& shop, const DemoInvoice& invoice)
{
    // Selling prices include GST and the demo gives no discounts, so the lines add up to the
    // subtotal and the grand total differs from it only by the rounding.
    qint64 subtotal = 0;
    // Made an array from the start, so an invoice without lines answers an empty list and not
    // null. The tax and tender lists below do the same.
    Json lines = Json::array();
    for (const DemoInvoiceLine& line : invoice.lines) {
        subtotal += paiseOf(line.lineTotal);
        Json taxes = Json::array();
        for (const DemoTaxLine& tax : line.taxes)
            taxes.push_back({{"tax_type", text(tax.taxType)}, {"rate", text(tax.rate)}, {"amount", text(tax.amount)}});
        lines.push_back({{"product_name", text(line.productName)},
                         {"sku", text(line.sku)},
                         {"hsn", textOrNull(line.hsn)},
                         {"uom_code", text(line.uomCode)},
                         {"quantity", text(line.quantity)},
                         {"unit_price", text(line.unitPrice)},
                         {"discount_amount", "0.00"},
                         {"taxable_value", text(line.taxableValue)},
                         {"tax_total", text(line.taxTotal)},
                         {"line_total", text(line.lineTotal)},
                         {"tax_breakdown", taxes}});
    }
    Json tenders = Json::array();
    for (const DemoTender& tender : invoice.tenders)
        tenders.push_back({{"method", text(tender.method)}, {"amount", text(tender.amount)}});
    return {{"id", text(invoice.id)},
            {"invoice_number", text(invoice.invoiceNumber)},
            {"customer_name", textOrNull(customerName(shop, invoice))},
            {"subtotal", text(formatFixed(subtotal, moneyScale))},
            {"discount_total", "0.00"},
            {"taxable_total", text(invoice.taxableTotal)},
            {"tax_total", text(invoice.taxTotal)},
            {"rounding_amount", text(formatFixed(paiseOf(invoice.grandTotal) - subtotal, moneyScale))},
            {"grand_total", text(invoice.grandTotal)},
            {"payment_status", text(invoice.paymentStatus)},
            {"finalized_at", isoUtc(invoice.finalizedAt)},
            {"lines", lines},
            {"tenders", tenders},
            {"store", letterhead(shop)}};
}

// A missing or empty value gives the fallback. Text that is not a whole number is refused, and so
// is a value out of range, instead of being cut to fit: with a maximum of 200, "abc", "-1" and
// "201" all throw.
int queryNumber(const QHttpServerRequest& request, const QString& key, int fallback, int most)
{
    bool ok = false;
    const int value = queryText(request, key).toInt(&ok);
    // Tested before the parse result, because empty text fails to parse too and would otherwise be
    // refused instead of getting the fallback.
    if (queryText(request, key).isEmpty())
        return fallback;
    if (!ok || value < 0 || value > most)
        throw validationError(key + QStringLiteral(" must be a whole number from 0 to ") + QString::number(most));
    return value;
}

// Filters, sorts and then cuts out the page, in that order, so offset and limit count matching
// invoices from the newest. A limit of 0 is allowed and answers an empty list.
JsonReply listInvoices(DemoState& state, const QHttpServerRequest& request)
{
    ShopCaller caller = requireShopCaller(state, request);
    const QString query = queryText(request, QStringLiteral("q")).trimmed();
    const int limit = queryNumber(request, QStringLiteral("limit"), 50, 200);
    const int offset = queryNumber(request, QStringLiteral("offset"), 0, 1000000);

    std::vector<const DemoInvoice*> matches;
    for (const DemoInvoice* invoice : allInvoices(caller.shop)) {
        // Matches any part of the number or the name, whatever the case: "00412" finds
        // SMF/2024-25/00412.
        if (query.isEmpty() || invoice->invoiceNumber.contains(query, Qt::CaseInsensitive) ||
            customerName(caller.shop, *invoice).contains(query, Qt::CaseInsensitive))
            matches.push_back(invoice);
    }
    // Invoices with equal times keep the order allInvoices gave them, so rows do not swap places
    // between one page and the next.
    std::stable_sort(matches.begin(), matches.end(),
                     [](const DemoInvoice* a, const DemoInvoice* b) { return a->finalizedAt > b->finalizedAt; });
    Json rows = Json::array();
    // Stops at the end of the matches or at a full page, whichever comes first. With 120 matches,
    // an offset of 100 and a limit of 50 give the last 20; an offset past the end gives none.
    for (std::size_t i = std::size_t(offset); i < matches.size() && rows.size() < std::size_t(limit); ++i)
        rows.push_back(summaryJson(caller.shop, *matches[i]));
    return {{{"invoices", rows}}};
}

// Searches the caller's own shop, so an id that exists only in another shop answers 404 like an
// unknown one.
JsonReply invoiceDetail(DemoState& state, const QString& id, const QHttpServerRequest& request)
{
    ShopCaller caller = requireShopCaller(state, request);
    for (const DemoInvoice* invoice : allInvoices(caller.shop)) {
        if (invoice->id == id)
            return {detailJson(caller.shop, *invoice)};
    }
    throw HttpError{404, "NOT_FOUND", QStringLiteral("Invoice not found")};
}

}  // namespace

// The handlers keep a reference to the state, so it must outlive the server's use of these routes.
void addInvoiceRoutes(QHttpServer& server, DemoState& state)
{
    using Method = QHttpServerRequest::Method;
    // Registered ahead of the path with an argument, which would also match "history" and look for
    // an invoice with that id. QHttpServer tries its rules in the order they were added.
    addRoute(server, Method::Get, "/api/v1/pos/invoices/history",
             [&state](const QHttpServerRequest& request) { return listInvoices(state, request); });
    addRoute<QString>(server, Method::Get, "/api/v1/pos/invoices/<arg>",
                      [&state](const QString& id, const QHttpServerRequest& request) {
                          return invoiceDetail(state, id, request);
                      });
}

}  // namespace trovel::demo
