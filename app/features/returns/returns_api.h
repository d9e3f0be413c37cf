#pragma once

#include "features/returns/invoice_for_return.h"
#include "features/returns/post_return_result.h"
#include "features/returns/return_line_draft.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <vector>

namespace trovel {

class ApiClient;

// The two REST calls of sales returns, made per use around the shared client. It catches
// nothing: request failures are ApiError, a reply that cannot be read is a ReadError.
class ReturnsApi {
public:
    explicit ReturnsApi(ApiClient& api) : m_api(api) {}

    // GET /api/v1/pos/invoices?number=<number>
    QCoro::Task<InvoiceForReturn> lookupInvoice(QString number);
    // POST /api/v1/pos/returns; an empty reason is left out. The idempotency key makes a repeat
    // of the same return, by the caller or by the HTTP layer, harmless.
    QCoro::Task<PostReturnResult> postReturn(std::vector<ReturnLineDraft> lines, QString invoiceId, QString reason,
                                             QString refundMethod, QString idempotencyKey);

private:
    ApiClient& m_api;
};

}  // namespace trovel
