// The shop's invoices from before the server started, and every invoice it holds.
#include "demo_amount.h"
#include "demo_data.h"

namespace trovel::demo {

namespace {

// Works back from a price that includes GST to the taxable value and the two taxes. The quantity
// is in thousandths: 8000 at 850.00 is 85000 * 8000 / 1000 = 680000 paise, or 6800.00. An unknown
// product gives a line with nothing filled in.
DemoInvoiceLine seededLine(DemoShop& shop, const QString& productId, qint64 quantity)
{
    DemoInvoiceLine line;
    const DemoProduct* product = shop.findProduct(productId);
    if (!product)
        return line;
    const DemoTaxProfile* profile = shop.findTaxProfile(product->taxProfileId);
    const qint64 price = paiseOf(product->sellingPrice);
    // Widened to 128 bits so that the product cannot overflow before the division.
    const qint64 total = divideRounded(__int128(price) * quantity, 1000);
    // A missing tax profile or an unreadable rate counts as zero, which leaves the whole total
    // taxable.
    const qint64 cgstRate = profile ? parseUnits(profile->cgstRate, rateScale).value_or(0) : 0;
    const qint64 sgstRate = profile ? parseUnits(profile->sgstRate, rateScale).value_or(0) : 0;
    // Rates are in hundredths of a percent: the total holds 1 + (cgst + sgst) / 10000 of the taxable value.
    const qint64 taxable = divideRounded(__int128(total) * 10000, 10000 + cgstRate + sgstRate);
    // At 2.5% each the rates are 250 and 250, so a total of 105.00 holds 10500 * 10000 / 10500 =
    // 10000 paise taxable and 250 of CGST.
    const qint64 cgst = divideRounded(__int128(taxable) * cgstRate, 10000);
    // Taken as the remainder and not from its own rate, so that the three parts add up to the
    // total exactly; a paisa left by rounding lands here.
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

// Totals come from the lines' formatted amounts. The rounding is in paise and goes into the grand
// total alone. One tender covers the whole bill, so the status is CREDIT or PAID and not PARTIAL.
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
    // Moved after the loop above has read the lines, as the parameter gives up its contents here.
    invoice.lines = std::move(lines);
    invoice.taxableTotal = formatFixed(taxable, moneyScale);
    invoice.taxTotal = formatFixed(tax, moneyScale);
    invoice.grandTotal = formatFixed(total + rounding, moneyScale);
    invoice.tenders = {{tenderMethod, invoice.grandTotal}};
    invoice.paymentStatus = tenderMethod == QLatin1String("CREDIT") ? QStringLiteral("CREDIT") : QStringLiteral("PAID");
    return invoice;
}

}  // namespace

// The large walk-in sale's document runs to two pages.
void seedInvoiceArchive(DemoShop& shop, const QDateTime& now)
{
    // Fills the archive list and leaves stock and customer accounts alone. The products must be in
    // the shop before this runs, because the loop below dereferences what findProduct returns.
    std::vector<DemoInvoice>& invoices = shop.earlierInvoices;
    invoices.push_back(seededInvoice(
        "inv-seed-1", "SMF/2025-26/00001", "cust-murugesan", now.addDays(-30),
        {seededLine(shop, "prod-cattle-50", 8000), seededLine(shop, "prod-cotton-cake", 50000),
         seededLine(shop, "prod-mineral-1", 3000)},
        0, "CREDIT"));
    // Fourteen products in three rounds make 42 lines.
    std::vector<DemoInvoiceLine> many;
    const char* const products[] = {"prod-cattle-50",   "prod-layer-50",   "prod-fish-25",        "prod-cotton-cake",
                                    "prod-mineral-1",   "prod-calcium-5l", "prod-goat-25",        "prod-broiler-50",
                                    "prod-groundnut-cake", "prod-maize",   "prod-liver-tonic",    "prod-salt-lick",
                                    "prod-vitamin-premix", "prod-yeast"};
    for (int round = 1; round <= 3; ++round) {
        for (const char* product : products) {
            // Loose goods go by the kilogram, in halves.
            const bool loose = shop.findProduct(QString::fromLatin1(product))->looseSaleAllowed;
            // Over the three rounds loose goods come to 12.5, 25 and 37.5, and the others to 1, 2
            // and 3.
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
    // Drops the odd paise: 123456 becomes 123400. The taxable and tax totals stay as they were, so
    // the invoice detail shows the difference as its rounding amount.
    const qint64 rounded = grand - grand % 100;
    large.grandTotal = formatFixed(rounded, moneyScale);
    // Replaces the single cash tender, which still holds the unrounded total. UPI takes 500.00 and
    // cash the rest, so the two add up to the rounded bill.
    large.tenders = {{"CASH", formatFixed(rounded - 50000, moneyScale)}, {"UPI", formatFixed(50000, moneyScale)}};
    invoices.push_back(std::move(large));
}

// Lists posted invoices first, then the earlier ones, each in the order they were added and not by
// date. The pointers refer to the shop's own vectors, so use them before an invoice is added to
// either: growth can move the elements.
std::vector<const DemoInvoice*> allInvoices(const DemoShop& shop)
{
    std::vector<const DemoInvoice*> invoices;
    for (const std::vector<DemoInvoice>* list : {&shop.invoices, &shop.earlierInvoices}) {
        for (const DemoInvoice& invoice : *list)
            invoices.push_back(&invoice);
    }
    return invoices;
}

}  // namespace trovel::demo
