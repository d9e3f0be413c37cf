/*
 * Turns a sale request into a posted invoice. Amounts are parsed from text to whole paise,
 * compared and added as integers, and formatted back to text when they are stored. The helpers
 * that read tenders, customer and credit refuse bad input by throwing HttpError, and postInvoice
 * runs them before it takes an invoice number. After that it fills in the invoice, takes the
 * stock, charges the customer and lastly moves the invoice into the shop's list.
 */
#include "invoice_posting.h"

#include "books_data.h"
#include "demo_amount.h"
#include "request_reading.h"
#include "sale_pricing.h"
#include "shop_caller.h"

#include <QDate>
#include <QStringList>

namespace trovel::demo {

namespace {

// The comparison is case-sensitive, so "cash" is refused.
const QStringList tenderMethods{"CASH", "CREDIT", "UPI", "BANK", "OTHER"};

// Serves both the first posting and a repeat, so a client that retries reads the same fields and
// can tell the two apart by the flag.
Json finalizeJson(const DemoInvoice& invoice, bool duplicate)
{
    return {{"invoice_id", invoice.id.toStdString()},
            {"invoice_number", invoice.invoiceNumber.toStdString()},
            {"grand_total", invoice.grandTotal.toStdString()},
            {"duplicate", duplicate}};
}

// The financial year runs from April to March: "2025-26".
struct Tenders {
    std::vector<DemoTender> list;
    // Sum of the tenders in paise, credit included; it has to equal the bill.
    qint64 total = 0;
    // The part of the total that goes on the customer's account.
    qint64 credit = 0;
};

// Throws on the first bad tender, so a result is returned when the whole list is valid. The same
// method may appear twice: both entries are kept and both count.
Tenders readTenders(const Json& body)
{
    const auto tenders = body.find("tenders");
    if (tenders == body.end() || !tenders->is_array() || tenders->empty())
        throw validationError(QStringLiteral("\"tenders\" must be a list of at least one payment"));
    Tenders read;
    for (const Json& tender : *tenders) {
        if (!tender.is_object())
            throw validationError(QStringLiteral("Each tender must be an object"));
        const QString method = requireText(tender, "method");
        if (!tenderMethods.contains(method))
            throw validationError(QStringLiteral("Unknown payment method %1").arg(method));
        const std::optional<qint64> amount = parseUnits(requireText(tender, "amount"), moneyScale);
        if (!amount || *amount <= 0)
            throw validationError(QStringLiteral("A tender amount must be above zero with at most two decimals"));
        // Stores the parsed amount written out afresh, not the client's own text, so stored
        // tenders share one format.
        read.list.push_back({method, formatFixed(*amount, moneyScale)});
        read.total += *amount;
        if (method == QLatin1String("CREDIT"))
            read.credit += *amount;
    }
    return read;
}

// Returns null for a walk-in sale, where no customer id is sent. An id that is sent must belong to
// an active customer, even if the bill is paid in full.
DemoCustomer* billedCustomer(DemoShop& shop, const Json& body)
{
    const std::optional<QString> id = optionalText(body, "customer_id");
    if (!id)
        return nullptr;
    DemoCustomer* customer = shop.findCustomer(*id);
    if (!customer)
        throw validationError(QStringLiteral("Unknown customer %1").arg(*id));
    if (!customer->active)
        throw validationError(QStringLiteral("%1 is inactive and cannot be billed").arg(customer->name));
    return customer;
}

// What is left is the limit less the balance. With a limit of 5000.00 and a balance of 4200.00,
// 800.00 is left: a credit of exactly 800.00 passes and 800.01 needs the override.
void checkCredit(const DemoCustomer& customer, qint64 credit, const Json& body)
{
    const qint64 available = paiseOf(customer.creditLimit) - paiseOf(customer.balance);
    if (credit <= available)
        return;
    // A balance already over the limit makes the available amount negative; it is raised to zero
    // for the message alone, after the comparison is done.
    if (!optionalFlag(body, "override_credit_limit", false))
        throw HttpError{422, "CREDIT_LIMIT_EXCEEDED",
                        QStringLiteral("Credit limit exceeded: %1 has ₹%2 of credit left and this sale needs ₹%3")
                            .arg(customer.name, formatFixed(std::max<qint64>(available, 0), moneyScale),
                                 formatFixed(credit, moneyScale))};
    if (optionalText(body, "override_reason").value_or(QString()).trimmed().isEmpty())
        throw validationError(QStringLiteral("A credit limit override needs a reason"));
}

// Copies the product's details into the line as text. The line's tax is the sum of the same two
// amounts listed in its breakdown, so they agree to the paisa. Product and profile are
// dereferenced unchecked and must be set.
DemoInvoiceLine invoiceLine(const PricedLine& priced)
{
    const DemoProduct& product = *priced.product;
    return {product.id,
            product.name,
            product.sku,
            product.hsn,
            product.uomCode,
            formatPlain(priced.quantity, quantityScale),
            formatFixed(priced.unitPrice, moneyScale),
            formatFixed(priced.taxable, moneyScale),
            formatFixed(priced.cgst + priced.sgst, moneyScale),
            formatFixed(priced.total, moneyScale),
            {{"CGST", priced.profile->cgstRate, formatFixed(priced.cgst, moneyScale)},
             {"SGST", priced.profile->sgstRate, formatFixed(priced.sgst, moneyScale)}}};
}

// Goes line by line, so a product that stands on two lines is taken once for each.
void takeFromStock(DemoShop& shop, const PricedSale& sale, const QString& locationId)
{
    for (const PricedLine& line : sale.lines)
        takeStock(shop, line.product->id, locationId, line.quantity);
}

// The ledger entry holds the whole bill and the part paid at once, while the balance rises by the
// credit alone. A bill of 500.00 with 200.00 on credit records 500.00 and 300.00 and adds 200.00.
// A fully paid bill still gets an entry, with equal amounts. The invoice needs its id, number,
// time and total before this call.
void chargeCustomer(DemoShop& shop, DemoCustomer& customer, const DemoInvoice& invoice, qint64 credit)
{
    const qint64 grand = paiseOf(invoice.grandTotal);
    customer.ledger.push_back({QStringLiteral("le-%1").arg(shop.nextLedgerNumber++), invoice.finalizedAt,
                               QStringLiteral("INVOICE"), invoice.id, invoice.grandTotal,
                               formatFixed(grand - credit, moneyScale),
                               QStringLiteral("Invoice ") + invoice.invoiceNumber});
    customer.balance = formatFixed(paiseOf(customer.balance) + credit, moneyScale);
}

}  // namespace

JsonReply postInvoice(DemoState& state, const QHttpServerRequest& request)
{
    const ShopCaller caller = requireShopCaller(state, request);
    requirePermission(caller, "pos.sell");
    DemoShop& shop = caller.shop;
    const Json body = requestObject(request);

    const QString transactionId = requireText(body, "client_transaction_id");
    if (transactionId.trimmed().isEmpty())
        throw validationError(QStringLiteral("\"client_transaction_id\" must not be empty"));
    // Looked up before the rest of the body is checked, so a retry gets its invoice back even if
    // the customer has since become inactive or the credit has run out.
    if (const DemoInvoice* earlier = shop.findInvoiceByTransaction(transactionId))
        return {finalizeJson(*earlier, true)};

    const QString locationId = requireText(body, "location_id");
    const DemoLocation* location = shop.findLocation(locationId);
    if (!location || !location->active)
        throw validationError(QStringLiteral("Unknown or inactive location %1").arg(locationId));
    const PricedSale sale = priceLines(shop, body);
    if (sale.lines.empty())
        throw validationError(QStringLiteral("A sale needs at least one line"));
    const Tenders tenders = readTenders(body);
    // The match must be exact, as no change is worked out here: 300.00 tendered for a bill of
    // 250.00 is refused.
    if (tenders.total != sale.grand)
        throw validationError(QStringLiteral("The tenders add up to %1 but the bill comes to %2")
                                  .arg(formatFixed(tenders.total, moneyScale), formatFixed(sale.grand, moneyScale)));
    DemoCustomer* customer = billedCustomer(shop, body);
    if (tenders.credit > 0) {
        if (!customer)
            throw validationError(QStringLiteral("A credit sale needs a customer"));
        checkCredit(*customer, tenders.credit, body);
    }

    const QDateTime now = QDateTime::currentDateTimeUtc();
    DemoInvoice invoice;
    // The number comes from the books' INVOICE series and the id from the shop's own counter. The
    // checks above come first so that a sale they refuse uses up neither.
    invoice.invoiceNumber = shop.books.takeNumber(QStringLiteral("INVOICE"));
    invoice.id = QStringLiteral("inv-%1").arg(shop.nextInvoiceNumber++);
    invoice.clientTransactionId = transactionId;
    invoice.locationId = locationId;
    // An empty id marks a walk-in sale; the archive shows no customer name for it.
    invoice.customerId = customer ? customer->id : QString();
    invoice.finalizedAt = now;
    for (const PricedLine& line : sale.lines)
        invoice.lines.push_back(invoiceLine(line));
    invoice.tenders = tenders.list;
    invoice.taxableTotal = formatFixed(sale.taxable, moneyScale);
    invoice.taxTotal = formatFixed(sale.tax, moneyScale);
    invoice.grandTotal = formatFixed(sale.grand, moneyScale);
    // For a bill of 500.00, a credit of 0 gives PAID, 500.00 gives CREDIT and 200.00 gives
    // PARTIAL.
    invoice.paymentStatus = tenders.credit == 0           ? QStringLiteral("PAID")
                            : tenders.credit == sale.grand ? QStringLiteral("CREDIT")
                                                           : QStringLiteral("PARTIAL");
    // The reason is kept whenever the flag comes with a credit tender, even if the sale was within
    // the limit; checkCredit returns early then, so the reason may be empty.
    if (tenders.credit > 0 && optionalFlag(body, "override_credit_limit", false))
        invoice.overrideReason = optionalText(body, "override_reason").value_or(QString());

    takeFromStock(shop, sale, locationId);
    // Has to run before the move below, which leaves the local invoice without its contents. The
    // reply reads the stored one for the same reason.
    if (customer)
        chargeCustomer(shop, *customer, invoice, tenders.credit);
    const DemoInvoice& posted = shop.invoices.emplace_back(std::move(invoice));
    return {finalizeJson(posted, false), 201};
}

}  // namespace trovel::demo
