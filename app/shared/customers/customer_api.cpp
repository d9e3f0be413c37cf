/*
 * Sends the customer requests and turns the replies into records. Each change exists as a single
 * request, and the combined methods await that request before reading the customer again, so the
 * returned record comes from the server and not from the submitted form. An exception from the
 * first step skips the read.
 */
#include "shared/customers/customer_api.h"

#include "core/api/api_client.h"
#include "core/api/url_encoding.h"
#include "core/json/json_read.h"

namespace trovel {

namespace {

QString customerPath(const QString& id)
{
    return QStringLiteral("/api/v1/customers/") + encodePathSegment(id);
}

}  // namespace

QCoro::Task<std::vector<CustomerSummary>> CustomerApi::search(QString query)
{
    const Json reply = co_await m_api.getAuthed(searchedPath(QStringLiteral("/api/v1/customers"), query));
    co_return requireRecordList<CustomerSummary>(reply, "customers");
}

QCoro::Task<CustomerDetail> CustomerApi::getDetail(QString id)
{
    const Json reply = co_await m_api.getAuthed(customerPath(id));
    co_return CustomerDetail::fromJson(reply);
}

QCoro::Task<std::vector<LedgerEntry>> CustomerApi::getLedger(QString id)
{
    // For the id "c1" the path becomes /api/v1/customers/c1/ledger?limit=100.
    const Json reply = co_await m_api.getAuthed(customerPath(id) + QStringLiteral("/ledger?limit=%1").arg(ledgerLimit));
    co_return requireRecordList<LedgerEntry>(reply, "entries");
}

QCoro::Task<QString> CustomerApi::postCustomer(CustomerFields fields, std::optional<Decimal> creditLimit,
                                               QString idempotencyKey)
{
    Json body = fields.toJson();
    // The limit is not part of the form fields and is added here only when given; without one the
    // key is left out instead of sent as zero.
    if (creditLimit)
        body["credit_limit"] = toStd(creditLimit->toFixed(2));
    const Json reply =
        co_await m_api.postAuthed(QStringLiteral("/api/v1/customers"), std::move(body), std::move(idempotencyKey));
    // Only the id is read from the reply, so other keys cannot make a successful create look
    // failed.
    co_return requireString(reply, "id");
}

QCoro::Task<> CustomerApi::putCustomer(QString id, CustomerFields fields)
{
    co_await m_api.putAuthed(customerPath(id), fields.toJson());
}

QCoro::Task<> CustomerApi::postStatus(QString id, bool active, QString idempotencyKey)
{
    Json body = Json::object();
    body["active"] = active;
    co_await m_api.postAuthed(customerPath(id) + QStringLiteral("/status"), std::move(body),
                              std::move(idempotencyKey));
}

QCoro::Task<CustomerDetail> CustomerApi::create(CustomerFields fields, std::optional<Decimal> creditLimit,
                                                QString idempotencyKey)
{
    const QString id = co_await postCustomer(std::move(fields), std::move(creditLimit), std::move(idempotencyKey));
    co_return co_await getDetail(id);
}

QCoro::Task<CustomerDetail> CustomerApi::update(QString id, CustomerFields fields)
{
    // The id is copied here because the read below still needs it; only that last use moves it.
    co_await putCustomer(id, std::move(fields));
    co_return co_await getDetail(std::move(id));
}

QCoro::Task<CustomerDetail> CustomerApi::setActive(QString id, bool active)
{
    // No key is passed, so each call generates a new one and counts as a separate request.
    co_await postStatus(id, active);
    co_return co_await getDetail(std::move(id));
}

QCoro::Task<> CustomerApi::setCreditLimit(QString id, Decimal creditLimit)
{
    Json body = Json::object();
    // Two decimals always: 2500 is sent as "2500.00".
    body["credit_limit"] = toStd(creditLimit.toFixed(2));
    co_await m_api.putAuthed(customerPath(id) + QStringLiteral("/credit-limit"), std::move(body));
}

}  // namespace trovel
