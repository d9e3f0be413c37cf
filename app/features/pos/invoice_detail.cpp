/*
 * Turns the JSON reply for one invoice into plain value structs. InvoiceDetail::fromJson() is the
 * entry point: it reads the invoice's own fields, then has the lines, tenders and store read by
 * the fromJson() of their own types, and each line does the same for its taxes. Keys an invoice
 * cannot do without go through the require readers, while the others fall back to zero, empty text
 * or no value. Amounts are taken as sent, and nothing is recalculated or cross-checked here.
 */
#include "features/pos/invoice_detail.h"

#include "core/json/json_read.h"

#include <QStringList>

namespace trovel {

namespace {

// Replaces a missing amount with a default Decimal, so a reply without "discount_amount" reads as
// a line with no discount. Callers can no longer tell a missing amount from a zero one.
Decimal decimalOrZero(const Json& object, std::string_view key)
{
    return optionalDecimal(object, key).value_or(Decimal());
}

// For store fields held as plain QString, where missing text and empty text mean the same.
QString textOrEmpty(const Json& object, std::string_view key)
{
    return optionalString(object, key).value_or(QString());
}

}  // namespace

QString InvoiceStoreDetail::fullAddress() const
{
    QStringList parts;
    const auto add = [&parts](const std::optional<QString>& part) {
        if (part && !part->isEmpty())
            parts.append(*part);
    };
    add(addressLine1);
    add(addressLine2);
    add(city);
    add(district);
    add(stateCode);
    add(postalCode);
    return parts.join(QStringLiteral(", "));
}

// Demands no key at all, which is what lets InvoiceDetail::fromJson() pass an empty object. Keep
// it so when adding fields, or invoices without a store can no longer be read.
InvoiceStoreDetail InvoiceStoreDetail::fromJson(const Json& object)
{
    InvoiceStoreDetail store;
    store.legalName = textOrEmpty(object, "legal_name");
    store.tradeName = optionalString(object, "trade_name");
    store.gstin = optionalString(object, "gstin");
    store.fssaiLicenseNo = optionalString(object, "fssai_license_no");
    store.phone = optionalString(object, "phone");
    store.email = optionalString(object, "email");
    store.addressLine1 = textOrEmpty(object, "address_line1");
    store.addressLine2 = optionalString(object, "address_line2");
    store.city = textOrEmpty(object, "city");
    store.district = optionalString(object, "district");
    store.stateCode = textOrEmpty(object, "state_code");
    store.postalCode = optionalString(object, "postal_code");
    checkStringOrNull(object, "receipt_header");
    store.receiptFooter = optionalString(object, "receipt_footer");
    store.logoDataUri = optionalString(object, "logo_data_uri");
    return store;
}

InvoiceLineTax InvoiceLineTax::fromJson(const Json& object)
{
    InvoiceLineTax tax;
    tax.taxType = requireString(object, "tax_type");
    tax.rate = requireDecimal(object, "rate");
    tax.amount = requireDecimal(object, "amount");
    return tax;
}

InvoiceLineDetail InvoiceLineDetail::fromJson(const Json& object)
{
    InvoiceLineDetail line;
    line.productName = requireString(object, "product_name");
    line.sku = requireString(object, "sku");
    line.hsn = optionalString(object, "hsn");
    line.uomCode = requireString(object, "uom_code");
    line.quantity = requireDecimal(object, "quantity");
    line.unitPrice = requireDecimal(object, "unit_price");
    line.discountAmount = decimalOrZero(object, "discount_amount");
    line.taxableValue = decimalOrZero(object, "taxable_value");
    optionalDecimal(object, "tax_total");
    line.lineTotal = requireDecimal(object, "line_total");
    // Optional, unlike the lines and tenders of the invoice, which are demanded.
    line.taxBreakdown = optionalRecordList<InvoiceLineTax>(object, "tax_breakdown");
    return line;
}

InvoiceTenderDetail InvoiceTenderDetail::fromJson(const Json& object)
{
    InvoiceTenderDetail tender;
    tender.method = requireString(object, "method");
    tender.amount = requireDecimal(object, "amount");
    return tender;
}

InvoiceDetail InvoiceDetail::fromJson(const Json& object)
{
    InvoiceDetail invoice;
    invoice.id = requireString(object, "id");
    invoice.invoiceNumber = requireString(object, "invoice_number");
    invoice.customerName = optionalString(object, "customer_name");
    invoice.subtotal = decimalOrZero(object, "subtotal");
    invoice.discountTotal = decimalOrZero(object, "discount_total");
    invoice.taxableTotal = requireDecimal(object, "taxable_total");
    invoice.taxTotal = requireDecimal(object, "tax_total");
    invoice.roundingAmount = decimalOrZero(object, "rounding_amount");
    invoice.grandTotal = requireDecimal(object, "grand_total");
    invoice.paymentStatus = requireString(object, "payment_status");
    invoice.finalizedAt = optionalDateTime(object, "finalized_at");
    invoice.lines = requireRecordList<InvoiceLineDetail>(object, "lines");
    invoice.tenders = requireRecordList<InvoiceTenderDetail>(object, "tenders");
    const auto store = object.find("store");
    // A missing "store" and a null one are treated alike and give a store with empty texts and
    // unset options. The end() test must come first, since the iterator may not be dereferenced
    // there.
    if (store == object.end() || store->is_null())
        invoice.store = InvoiceStoreDetail::fromJson(Json::object());
    else
        invoice.store = InvoiceStoreDetail::fromJson(asObject(*store, "store"));
    return invoice;
}

}  // namespace trovel
