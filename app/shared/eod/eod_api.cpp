/*
 * Turns each cash-day operation into one authenticated request and its reply into a record.
 * Amounts travel as JSON strings, not numbers, so that no decimal is rounded through floating
 * point. POST bodies are built here and moved into the client together with the caller's key.
 */
#include "shared/eod/eod_api.h"

#include "core/api/api_client.h"
#include "core/json/json_read.h"

namespace trovel {

namespace {
const QString eodPath = QStringLiteral("/api/v1/eod");
const QString movementsPath = QStringLiteral("/api/v1/eod/cash-movements");
}  // namespace

QCoro::Task<EodSession> EodApi::getSession()
{
    const Json reply = co_await m_api.getAuthed(eodPath);
    co_return EodSession::fromJson(reply);
}

// Parameters are taken by value because the coroutine keeps its own copies across the wait;
// references could outlive the caller's temporaries.
QCoro::Task<QString> EodApi::openSession(Decimal openingCash, QString idempotencyKey)
{
    Json body = Json::object();
    body["opening_cash"] = toStd(openingCash.toPlainString());
    const Json reply = co_await m_api.postAuthed(eodPath + QStringLiteral("/open"), std::move(body), idempotencyKey);
    co_return requireString(reply, "session_id");
}

QCoro::Task<std::vector<CashMovement>> EodApi::listCashMovements()
{
    const Json reply = co_await m_api.getAuthed(movementsPath);
    // The list sits under "movements" in the reply object, not at its top level.
    co_return requireRecordList<CashMovement>(reply, "movements");
}

QCoro::Task<> EodApi::recordCashMovement(Decimal amount, QString direction, QString movementType, QString reason,
                                         QString idempotencyKey)
{
    Json body = Json::object();
    body["movement_type"] = toStd(movementType);
    body["direction"] = toStd(direction);
    // Always two decimals: 12.5 is sent as "12.50".
    body["amount"] = toStd(amount.toFixed(2));
    if (!reason.isEmpty())
        body["reason"] = toStd(reason);
    // The reply's content is not used; finishing without an exception is the success.
    co_await m_api.postAuthed(movementsPath, std::move(body), idempotencyKey);
}

QCoro::Task<CloseSessionResult> EodApi::closeSession(Decimal actualCash, QString varianceReason,
                                                     QString idempotencyKey)
{
    Json body = Json::object();
    body["actual_cash"] = toStd(actualCash.toPlainString());
    if (!varianceReason.isEmpty())
        body["variance_reason"] = toStd(varianceReason);
    const Json reply = co_await m_api.postAuthed(eodPath + QStringLiteral("/close"), std::move(body), idempotencyKey);
    // The figures come from this reply, so no second getSession is needed to show them.
    co_return CloseSessionResult::fromJson(reply);
}

QCoro::Task<> EodApi::reopenSession(QString reason, QString idempotencyKey)
{
    Json body = Json::object();
    body["reason"] = toStd(reason);
    co_await m_api.postAuthed(eodPath + QStringLiteral("/reopen"), std::move(body), idempotencyKey);
}

}  // namespace trovel
