/*
 * Prices a cart in whole paise and renders the result as JSON. Each line is checked against the
 * shop's products and tax profiles, its total is computed from price and quantity, and the tax is
 * then split out of that total. The sale totals are sums of the already rounded lines, so they
 * agree with what the lines show. The first bad line throws and no partial sale is returned.
 */
#include "sale_pricing.h"

#include "demo_amount.h"
#include "request_reading.h"

namespace trovel::demo {

namespace {

constexpr qint64 hundredPercent = 10000;  // in hundredths of a percent
// One whole unit in thousandths, so 1500 is one and a half.
constexpr qint64 quantityUnit = 1000;
// No one bill line comes near a thousand crore rupees; the cap keeps every sum inside 64 bits.
constexpr qint64 maxLineTotal = 1'000'000'000'000;  // paise

// Throws a plain runtime_error rather than a validationError, because a bad rate lies in the
// server's own data and not in the request.
qint64 rateOf(const QString& text)
{
    const std::optional<qint64> rate = parseUnits(text, rateScale);
    if (!rate)
        throw std::runtime_error("a seeded tax rate is not decimal text");
    return *rate;
}

PricedLine priceLine(DemoShop& shop, const Json& line)
{
    if (!line.is_object())
        throw validationError(QStringLiteral("Each line must be an object"));
    const QString productId = requireText(line, "product_id");
    const DemoProduct* product = shop.findProduct(productId);
    if (!product || !product->active)
        throw validationError(QStringLiteral("Unknown or inactive product %1").arg(productId));
    const std::optional<qint64> quantity = parseUnits(requireText(line, "quantity"), quantityScale);
    if (!quantity || *quantity <= 0)
        throw validationError(QStringLiteral("The quantity of %1 must be a number above zero with at most "
                                             "three decimals")
                                  .arg(product->name));
    // A remainder means a part unit: 1500 % 1000 leaves 500, which only a product sold loose may
    // have.
    if (*quantity % quantityUnit != 0 && !product->looseSaleAllowed)
        throw validationError(QStringLiteral("%1 is sold in whole units only").arg(product->name));
    const std::optional<qint64> price = parseUnits(product->sellingPrice, moneyScale);
    if (!price)
        throw validationError(QStringLiteral("%1 has no selling price").arg(product->name));
    const DemoTaxProfile* profile = shop.findTaxProfile(product->taxProfileId);
    if (!profile)
        throw validationError(QStringLiteral("%1 has no tax profile").arg(product->name));

    // The result points at the shop's own product and profile, so it must be used while those
    // records stay in place.
    PricedLine priced{product, profile, *quantity, *price};
    const qint64 cgstRate = rateOf(profile->cgstRate);
    const qint64 sgstRate = rateOf(profile->sgstRate);
    const __int128 gross = __int128(*price) * *quantity;
    // Checked in 128 bits before the total is narrowed to 64 bits, where a huge quantity could
    // otherwise overflow.
    if (gross / quantityUnit > maxLineTotal)
        throw validationError(QStringLiteral("The quantity of %1 is too large").arg(product->name));
    priced.total = divideRounded(gross, quantityUnit);
    // Worked example with a total of 10000 paise and both rates at 9%, held as 900: the taxable
    // value is 10000 * 10000 / 11800, rounded to 8475; CGST is 8475 * 900 / 10000, rounded to 763;
    // SGST is the remaining 762.
    priced.taxable = divideRounded(__int128(priced.total) * hundredPercent, hundredPercent + cgstRate + sgstRate);
    priced.cgst = divideRounded(__int128(priced.taxable) * cgstRate, hundredPercent);
    // SGST takes the last paisa, so the parts always add up to the line total.
    priced.sgst = priced.total - priced.taxable - priced.cgst;
    return priced;
}

std::string money(qint64 paise) { return formatFixed(paise, moneyScale).toStdString(); }

}  // namespace

// An empty list is accepted and gives a sale with no lines and zero totals; a caller that needs at
// least one line must check for it.
PricedSale priceLines(DemoShop& shop, const Json& body)
{
    const auto lines = body.find("lines");
    if (lines == body.end() || !lines->is_array())
        throw validationError(QStringLiteral("\"lines\" must be a list"));
    PricedSale sale;
    for (const Json& line : *lines) {
        PricedLine priced = priceLine(shop, line);
        sale.taxable += priced.taxable;
        sale.tax += priced.cgst + priced.sgst;
        sale.grand += priced.total;
        sale.lines.push_back(priced);
    }
    return sale;
}

// Follows the product and profile pointers of each line, so names and rates are read from the shop
// at this moment, while the amounts are those fixed at pricing.
Json quoteJson(const PricedSale& sale)
{
    Json lines = Json::array();
    for (const PricedLine& line : sale.lines) {
        lines.push_back({{"product_id", line.product->id.toStdString()},
                         {"product_name", line.product->name.toStdString()},
                         {"sku", line.product->sku.toStdString()},
                         {"quantity", formatPlain(line.quantity, quantityScale).toStdString()},
                         {"unit_price", money(line.unitPrice)},
                         {"taxable_value", money(line.taxable)},
                         {"cgst_rate", line.profile->cgstRate.toStdString()},
                         {"cgst_amount", money(line.cgst)},
                         {"sgst_rate", line.profile->sgstRate.toStdString()},
                         {"sgst_amount", money(line.sgst)},
                         {"tax_total", money(line.cgst + line.sgst)},
                         {"line_total", money(line.total)}});
    }
    return {{"lines", std::move(lines)},
            {"taxable_total", money(sale.taxable)},
            {"tax_total", money(sale.tax)},
            {"grand_total", money(sale.grand)}};
}

}  // namespace trovel::demo
