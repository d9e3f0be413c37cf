// The invoice archive: the shop's posted invoices and a few earlier ones seeded here, listed
// newest first with a search over number and customer, and each in full with the shop's
// letterhead as printed on it.
#include "add_route.h"
#include "demo_amount.h"
#include "demo_routes.h"
#include "request_reading.h"
#include "shop_caller.h"
#include "store_profile_json.h"

#include <QMap>

#include <algorithm>
#include <memory>

namespace trovel::demo {

namespace {

// Earlier invoices of each shop, by tenant id, kept beside the ones posted while the server runs.
using InvoiceArchive = QMap<QString, std::vector<DemoInvoice>>;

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

QString customerName(DemoShop& shop, const DemoInvoice& invoice)
{
    if (invoice.customerId.isEmpty())
        return {};
    const DemoCustomer* customer = shop.findCustomer(invoice.customerId);
    return customer ? customer->name : QString();
}

Json summaryJson(DemoShop& shop, const DemoInvoice& invoice)
{
    return {{"id", text(invoice.id)},
            {"invoice_number", text(invoice.invoiceNumber)},
            {"customer_name", textOrNull(customerName(shop, invoice))},
            {"grand_total", text(invoice.grandTotal)},
            {"payment_status", text(invoice.paymentStatus)},
            {"finalized_at", isoUtc(invoice.finalizedAt)}};
}

Json detailJson(DemoShop& shop, const DemoInvoice& invoice)
{
    // Selling prices include GST and the demo gives no discounts, so the lines add up to the
    // subtotal and the grand total differs from it only by the rounding.
    qint64 subtotal = 0;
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

std::vector<const DemoInvoice*> allInvoices(DemoShop& shop, const InvoiceArchive& archive)
{
    std::vector<const DemoInvoice*> invoices;
    for (const DemoInvoice& invoice : shop.invoices)
        invoices.push_back(&invoice);
    const auto earlier = archive.constFind(shop.tenant.id);
    if (earlier != archive.constEnd()) {
        for (const DemoInvoice& invoice : *earlier)
            invoices.push_back(&invoice);
    }
    return invoices;
}

int queryNumber(const QHttpServerRequest& request, const QString& key, int fallback, int most)
{
    bool ok = false;
    const int value = queryText(request, key).toInt(&ok);
    if (queryText(request, key).isEmpty())
        return fallback;
    if (!ok || value < 0 || value > most)
        throw validationError(key + QStringLiteral(" must be a whole number from 0 to ") + QString::number(most));
    return value;
}

JsonReply listInvoices(DemoState& state, const InvoiceArchive& archive, const QHttpServerRequest& request)
{
    ShopCaller caller = requireShopCaller(state, request);
    const QString query = queryText(request, QStringLiteral("q")).trimmed();
    const int limit = queryNumber(request, QStringLiteral("limit"), 50, 200);
    const int offset = queryNumber(request, QStringLiteral("offset"), 0, 1000000);

    std::vector<const DemoInvoice*> matches;
    for (const DemoInvoice* invoice : allInvoices(caller.shop, archive)) {
        if (query.isEmpty() || invoice->invoiceNumber.contains(query, Qt::CaseInsensitive) ||
            customerName(caller.shop, *invoice).contains(query, Qt::CaseInsensitive))
            matches.push_back(invoice);
    }
    std::stable_sort(matches.begin(), matches.end(),
                     [](const DemoInvoice* a, const DemoInvoice* b) { return a->finalizedAt > b->finalizedAt; });
    Json rows = Json::array();
    for (std::size_t i = std::size_t(offset); i < matches.size() && rows.size() < std::size_t(limit); ++i)
        rows.push_back(summaryJson(caller.shop, *matches[i]));
    return {{{"invoices", rows}}};
}

JsonReply invoiceDetail(DemoState& state, const InvoiceArchive& archive, const QString& id,
                        const QHttpServerRequest& request)
{
    ShopCaller caller = requireShopCaller(state, request);
    for (const DemoInvoice* invoice : allInvoices(caller.shop, archive)) {
        if (invoice->id == id)
            return {detailJson(caller.shop, *invoice)};
    }
    throw HttpError{404, "NOT_FOUND", QStringLiteral("Invoice not found")};
}

DemoInvoiceLine seededLine(DemoShop& shop, const QString& productId, qint64 quantity)
{
    DemoInvoiceLine line;
    const DemoProduct* product = shop.findProduct(productId);
    if (!product)
        return line;
    const DemoTaxProfile* profile = shop.findTaxProfile(product->taxProfileId);
    const qint64 price = paiseOf(product->sellingPrice);
    const qint64 total = divideRounded(__int128(price) * quantity, 1000);
    const qint64 cgstRate = profile ? parseUnits(profile->cgstRate, rateScale).value_or(0) : 0;
    const qint64 sgstRate = profile ? parseUnits(profile->sgstRate, rateScale).value_or(0) : 0;
    // Rates are in hundredths of a percent: the total holds 1 + (cgst + sgst) / 10000 of the taxable value.
    const qint64 taxable = divideRounded(__int128(total) * 10000, 10000 + cgstRate + sgstRate);
    const qint64 cgst = divideRounded(__int128(taxable) * cgstRate, 10000);
    const qint64 sgst = total - taxable - cgst;
    line.productId = product->id;
    line.productName = product->name;
    line.sku = product->sku;
    line.hsn = product->hsn;
    line.uomCode = product->uomCode;
    line.quantity = formatPlain(quantity, quantityScale);
    line.unitPrice = product->sellingPrice;
    line.taxableValue = formatFixed(taxable, moneyScale);
    line.taxTotal = formatFixed(cgst + sgst, moneyScale);
    line.lineTotal = formatFixed(total, moneyScale);
    line.taxes = {{"CGST", formatPlain(cgstRate, rateScale), formatFixed(cgst, moneyScale)},
                  {"SGST", formatPlain(sgstRate, rateScale), formatFixed(sgst, moneyScale)}};
    return line;
}

DemoInvoice seededInvoice(QString id, QString number, QString customerId, QDateTime finalizedAt,
                          std::vector<DemoInvoiceLine> lines, qint64 rounding, const QString& tenderMethod)
{
    DemoInvoice invoice;
    invoice.id = std::move(id);
    invoice.invoiceNumber = std::move(number);
    invoice.customerId = std::move(customerId);
    invoice.locationId = QStringLiteral("loc-shop");
    invoice.finalizedAt = std::move(finalizedAt);
    qint64 taxable = 0;
    qint64 tax = 0;
    qint64 total = 0;
    for (const DemoInvoiceLine& line : lines) {
        taxable += paiseOf(line.taxableValue);
        tax += paiseOf(line.taxTotal);
        total += paiseOf(line.lineTotal);
    }
    invoice.lines = std::move(lines);
    invoice.taxableTotal = formatFixed(taxable, moneyScale);
    invoice.taxTotal = formatFixed(tax, moneyScale);
    invoice.grandTotal = formatFixed(total + rounding, moneyScale);
    invoice.tenders = {{tenderMethod, invoice.grandTotal}};
    invoice.paymentStatus = tenderMethod == QLatin1String("CREDIT") ? QStringLiteral("CREDIT") : QStringLiteral("PAID");
    return invoice;
}

// Two invoices the customers' ledgers name, and a large walk-in sale of the year before whose
// document runs to two pages.
std::vector<DemoInvoice> seededArchive(DemoShop& shop)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    std::vector<DemoInvoice> invoices;
    invoices.push_back(seededInvoice(
        "inv-seed-1", "SMF/2025-26/00001", "cust-murugesan", now.addDays(-30),
        {seededLine(shop, "prod-cattle-50", 8000), seededLine(shop, "prod-cotton-cake", 50000),
         seededLine(shop, "prod-mineral-1", 3000)},
        0, "CREDIT"));
    std::vector<DemoInvoiceLine> many;
    const char* const products[] = {"prod-cattle-50",   "prod-layer-50",   "prod-fish-25",        "prod-cotton-cake",
                                    "prod-mineral-1",   "prod-calcium-5l", "prod-goat-25",        "prod-broiler-50",
                                    "prod-groundnut-cake", "prod-maize",   "prod-liver-tonic",    "prod-salt-lick",
                                    "prod-vitamin-premix", "prod-yeast"};
    for (int round = 1; round <= 3; ++round) {
        for (const char* product : products) {
            // Loose goods go by the kilogram, in halves.
            const bool loose = shop.findProduct(QString::fromLatin1(product))->looseSaleAllowed;
            many.push_back(seededLine(shop, QString::fromLatin1(product), loose ? 12500 * round : 1000 * round));
        }
    }
    invoices.push_back(seededInvoice("inv-seed-2", "SMF/2025-26/00002", "cust-lakshmi", now.addDays(-21),
                                     {seededLine(shop, "prod-layer-50", 20000), seededLine(shop, "prod-broiler-50", 1000)},
                                     0, "CREDIT"));
    DemoInvoice large = seededInvoice("inv-seed-412", "SMF/2024-25/00412", QString(), now.addDays(-260),
                                      std::move(many), 0, "CASH");
    // Round the large bill down to the rupee, as the counter does for cash.
    const qint64 grand = paiseOf(large.grandTotal);
    const qint64 rounded = grand - grand % 100;
    large.grandTotal = formatFixed(rounded, moneyScale);
    large.tenders = {{"CASH", formatFixed(rounded - 50000, moneyScale)}, {"UPI", formatFixed(50000, moneyScale)}};
    invoices.push_back(std::move(large));
    return invoices;
}

}  // namespace

void addInvoiceRoutes(QHttpServer& server, DemoState& state)
{
    // Lives as long as the routes that hold it, that is as long as the server.
    auto archive = std::make_shared<InvoiceArchive>();
    for (DemoShop& shop : state.data.shops) {
        if (shop.tenant.id == QLatin1String("tenant-sri-murugan"))
            (*archive)[shop.tenant.id] = seededArchive(shop);
    }
    using Method = QHttpServerRequest::Method;
    addRoute(server, Method::Get, "/api/v1/pos/invoices/history",
             [&state, archive](const QHttpServerRequest& request) { return listInvoices(state, *archive, request); });
    addRoute<QString>(server, Method::Get, "/api/v1/pos/invoices/<arg>",
                      [&state, archive](const QString& id, const QHttpServerRequest& request) {
                          return invoiceDetail(state, *archive, id, request);
                      });
}

}  // namespace trovel::demo
