/*
 * Writes a receipt draft as the request's JSON body and reads the server's replies into records,
 * using the require readers for fields a record must have and the optional ones for the rest.
 */
#include "features/customers/receipt_records.h"

#include "core/json/json_read.h"

namespace trovel {

Json ReceiptDraft::toJson(const QString& idempotencyKey) const
{
    Json body = Json::object();
    body["customer_id"] = toStd(customerId);
    // Sent as text, the amount never passes through a binary floating-point number.
    body["amount"] = toStd(amount.toPlainString());
    body["method"] = toStd(method);
    if (!reference.isEmpty())
        body["reference"] = toStd(reference);
    body["idempotency_key"] = toStd(idempotencyKey);
    return body;
}

RecordReceiptResult RecordReceiptResult::fromJson(const Json& object)
{
    RecordReceiptResult result;
    result.paymentId = requireString(object, "payment_id");
    result.duplicate = optionalBool(object, "duplicate").value_or(false);
    return result;
}

ManualPaymentDetail ManualPaymentDetail::fromJson(const Json& object)
{
    ManualPaymentDetail payment;
    payment.paymentId = requireString(object, "payment_id");
    payment.amount = requireDecimal(object, "amount");
    payment.method = requireString(object, "method");
    payment.reference = optionalString(object, "reference");
    // A reference of spaces becomes none, while any other keeps its text as sent, outer spaces
    // included.
    if (payment.reference && payment.reference->trimmed().isEmpty())
        payment.reference.reset();
    payment.receivedAt = requireDateTime(object, "received_at");
    payment.createdByName = optionalString(object, "created_by_name");
    return payment;
}

}  // namespace trovel
