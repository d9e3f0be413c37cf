#pragma once

#include "core/decimal.h"
#include "core/ids/uuid.h"
#include "shared/customers/customer_detail.h"
#include "shared/customers/customer_fields.h"
#include "shared/customers/customer_summary.h"
#include "shared/customers/ledger_entry.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>
#include <vector>

namespace trovel {

class ApiClient;

// The shop's customer accounts, made per use around the shared client; it keeps nothing
// between calls. Request failures are the client's ApiError, unchanged; a malformed reply is a
// ReadError. Ids are percent-encoded where they enter a path.
//
// create, update and setActive are the change followed by a fresh read. A screen that must
// report a change the server made even when the read-back fails calls the change on its own
// (postCustomer, putCustomer, postStatus) and then getDetail.
class CustomerApi {
public:
    static constexpr int ledgerLimit = 100;

    explicit CustomerApi(ApiClient& api) : m_api(api) {}

    // GET /api/v1/customers, with ?q= and the untrimmed query form-encoded when it is not empty.
    QCoro::Task<std::vector<CustomerSummary>> search(QString query);
    QCoro::Task<CustomerDetail> getDetail(QString id);
    // The latest 100 entries, in reply order.
    QCoro::Task<std::vector<LedgerEntry>> getLedger(QString id);

    // The idempotency key, kept by the caller for a repeat of the same form, makes a repeat of the
    // create harmless, whether the caller or the HTTP layer sends it.
    QCoro::Task<CustomerDetail> create(CustomerFields fields, std::optional<Decimal> creditLimit,
                                       QString idempotencyKey);
    QCoro::Task<CustomerDetail> update(QString id, CustomerFields fields);
    QCoro::Task<CustomerDetail> setActive(QString id, bool active);
    // PUT .../credit-limit with the limit as two-decimal text; reads nothing back.
    QCoro::Task<> setCreditLimit(QString id, Decimal creditLimit);

    // POST /api/v1/customers; the new customer's id.
    QCoro::Task<QString> postCustomer(CustomerFields fields, std::optional<Decimal> creditLimit,
                                      QString idempotencyKey);
    // PUT /api/v1/customers/{id}, without the credit limit.
    QCoro::Task<> putCustomer(QString id, CustomerFields fields);
    // POST /api/v1/customers/{id}/status with {"active": flag}, under its own Idempotency-Key.
    QCoro::Task<> postStatus(QString id, bool active, QString idempotencyKey = newUuidV4());

private:
    ApiClient& m_api;
};

}  // namespace trovel
