#pragma once

#include "demo_state.h"
#include "json_reply.h"

#include <QHttpServerRequest>

namespace trovel::demo {

// POST /api/v1/pos/invoices: prices the lines, checks the tenders against the total and a
// credit tender against the customer's limit (CREDIT_LIMIT_EXCEEDED unless overridden with a
// reason), books stock and the customer's account, and answers the invoice number. A repeat
// of a client transaction id answers the invoice it made, with "duplicate": true.
JsonReply postInvoice(DemoState& state, const QHttpServerRequest& request);

}  // namespace trovel::demo
