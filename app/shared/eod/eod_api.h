#pragma once

#include "core/decimal.h"
#include "shared/eod/cash_movement.h"
#include "shared/eod/close_session_result.h"
#include "shared/eod/eod_session.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <vector>

namespace trovel {

class ApiClient;

// The cash day's six REST calls, made per use around the shared client. It catches nothing:
// request failures are ApiError (NOT_FOUND from getSession means no day is open yet), a reply
// that cannot be read is a ReadError. Each changing POST carries the caller's Idempotency-Key,
// so an unchanged retry after a lost reply books nothing twice.
class EodApi {
public:
    explicit EodApi(ApiClient& api) : m_api(api) {}

    // GET /api/v1/eod
    QCoro::Task<EodSession> getSession();
    // POST /api/v1/eod/open, the float in plain form; answers the session id.
    QCoro::Task<QString> openSession(Decimal openingCash, QString idempotencyKey);
    // GET /api/v1/eod/cash-movements
    QCoro::Task<std::vector<CashMovement>> listCashMovements();
    // POST /api/v1/eod/cash-movements, the amount with two decimals; an empty reason is left out.
    QCoro::Task<> recordCashMovement(Decimal amount, QString direction, QString movementType, QString reason,
                                     QString idempotencyKey);
    // POST /api/v1/eod/close, the count in plain form; an empty variance reason is left out.
    QCoro::Task<CloseSessionResult> closeSession(Decimal actualCash, QString varianceReason, QString idempotencyKey);
    // POST /api/v1/eod/reopen; the reason is sent even when empty.
    QCoro::Task<> reopenSession(QString reason, QString idempotencyKey);

private:
    ApiClient& m_api;
};

}  // namespace trovel
