/*
 * Sends the invoice look-up and the return post through the shared client's authenticated calls
 * and reads each JSON reply into its result type.
 */
#include "features/returns/returns_api.h"

#include "core/api/api_client.h"
#include "core/api/url_encoding.h"

namespace trovel {

QCoro::Task<InvoiceForReturn> ReturnsApi::lookupInvoice(QString number)
{
    // Encoded because the number is free text: a raw & or # would end the parameter early.
    const Json reply =
        co_await m_api.getAuthed(QStringLiteral("/api/v1/pos/invoices?number=") + encodeQueryComponent(number));
    co_return InvoiceForReturn::fromJson(reply);
}

QCoro::Task<PostReturnResult> ReturnsApi::postReturn(std::vector<ReturnLineDraft> lines, QString invoiceId,
                                                     QString reason, QString refundMethod,
                                                     QString idempotencyKey)
{
    Json body = Json::object();
    body["original_invoice_id"] = toStd(invoiceId);
    if (!reason.isEmpty())
        body["reason"] = toStd(reason);
    body["refund_method"] = toStd(refundMethod);
    // The lines keep the caller's order, and an empty list is still sent as an empty array.
    Json sent = Json::array();
    for (const ReturnLineDraft& line : lines)
        sent.push_back(line.toJson());
    body["lines"] = std::move(sent);
    const Json reply =
        co_await m_api.postAuthed(QStringLiteral("/api/v1/pos/returns"), std::move(body), std::move(idempotencyKey));
    co_return PostReturnResult::fromJson(reply);
}

}  // namespace trovel
