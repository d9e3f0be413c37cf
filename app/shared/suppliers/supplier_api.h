#pragma once

#include "core/decimal.h"
#include "core/ids/uuid.h"
#include "shared/suppliers/record_payment_result.h"
#include "shared/suppliers/supplier_detail.h"
#include "shared/suppliers/supplier_fields.h"
#include "shared/suppliers/supplier_ledger_entry.h"
#include "shared/suppliers/supplier_summary.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <vector>

namespace trovel {

class ApiClient;

// The supplier directory, ledgers and payments, made per use around the shared client; it keeps
// nothing between calls. Request failures are the client's ApiError, unchanged; a malformed
// reply is a ReadError. Ids are percent-encoded where they enter a path.
//
// create, update and setActive are the change followed by a fresh read. A screen that must
// report a change the server made even when the read-back fails calls the change on its own
// (postSupplier, putSupplier, postStatus) and then getDetail.
class SupplierApi {
public:
    static constexpr int ledgerLimit = 100;

    explicit SupplierApi(ApiClient& api) : m_api(api) {}

    // GET /api/v1/suppliers, with ?q= and the untrimmed query form-encoded when it is not empty.
    QCoro::Task<std::vector<SupplierSummary>> search(QString query);
    QCoro::Task<SupplierDetail> getDetail(QString id);
    // The latest 100 entries, in reply order.
    QCoro::Task<std::vector<SupplierLedgerEntry>> getLedger(QString id);

    QCoro::Task<SupplierDetail> create(SupplierFields fields);
    QCoro::Task<SupplierDetail> update(QString id, SupplierFields fields);
    QCoro::Task<SupplierDetail> setActive(QString id, bool active);

    // POST /api/v1/suppliers under the Idempotency-Key; the new supplier's id. A form submitted
    // again unchanged passes the same key, so a lost reply does not make a second supplier.
    QCoro::Task<QString> postSupplier(SupplierFields fields, QString idempotencyKey = newUuidV4());
    // PUT /api/v1/suppliers/{id}.
    QCoro::Task<> putSupplier(QString id, SupplierFields fields);
    // POST /api/v1/suppliers/{id}/status with {"active": flag}.
    QCoro::Task<> postStatus(QString id, bool active, QString idempotencyKey = newUuidV4());

    // POST /api/v1/payments/supplier-payments: the amount as plain decimal text, "reference"
    // only when not empty, and the idempotency key in the body. A retry of a kept draft passes
    // the key of its first try; otherwise every call draws a new one.
    QCoro::Task<RecordPaymentResult> recordPayment(QString supplierId, Decimal amount, QString method,
                                                   QString reference, QString idempotencyKey = newUuidV4());

private:
    ApiClient& m_api;
};

}  // namespace trovel
