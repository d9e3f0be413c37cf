/*
 * Goes through the outbox rows marked failed and gives each another chance. A row whose last error
 * starts with the over-limit code, and whose payload names a customer, is retried and synced here
 * while that customer's limit is raised; any other failed row is only put back with retryInvoice,
 * for a later sync to send.
 */
#include "outbox_review.h"

#include "soak_answers.h"
#include "soak_client.h"

#include "core/json/json.h"
#include "shared/customers/customer_api.h"
#include "shared/customers/customer_detail.h"

#include <functional>

namespace trovel::soak {

namespace {

const QString overLimit = QStringLiteral("CREDIT_LIMIT_EXCEEDED");

QCoro::Task<> setCreditLimit(ApiClient& api, QString customerId, Decimal limit)
{
    const std::function<QCoro::Task<bool>()> set = [&api, customerId, limit]() -> QCoro::Task<bool> {
        co_await CustomerApi(api).setCreditLimit(customerId, limit);
        co_return true;
    };
    co_await askUntilAnswered<bool>(set);
}

QCoro::Task<> letThroughOverLimit(SoakClient& client, QString clientTransactionId, QString customerId)
{
    const std::function<QCoro::Task<CustomerDetail>()> read = [&client, customerId] {
        return CustomerApi(client.api).getDetail(customerId);
    };
    // Read before the limit is raised, since this is the value put back at the end.
    const Decimal limit = (co_await askUntilAnswered<CustomerDetail>(read)).creditLimit;
    co_await setCreditLimit(client.api, customerId, *Decimal::parse(QStringLiteral("100000000")));
    co_await client.outbox->retryInvoice(clientTransactionId);
    // A failed sync is logged and goes no further, so the old limit is still set back below.
    try {
        co_await client.sync.syncPendingInvoices();
    } catch (const std::exception& failure) {
        qWarning("soak: sync failed: %s", failure.what());
    }
    co_await setCreditLimit(client.api, customerId, limit);
}

}  // namespace

QCoro::Task<int> reviewRefusedSales(SoakClient& client)
{
    int letThrough = 0;
    for (const Json& row : co_await client.outbox->allOutboxEntries()) {
        if (row.value("status", std::string()) != LocalDatabase::statusFailed)
            continue;
        const QString id = fromStd(row.at("client_transaction_id").get<std::string>());
        const Json error = row.value("last_error", Json());
        // With exceptions off, a payload that does not parse gives a value that is no object; the
        // customer is then null and the row takes the plain retry.
        const Json sale = Json::parse(row.value("payload_json", std::string()), nullptr, /*allow_exceptions=*/false);
        const Json customer = sale.is_object() ? sale.value("customer_id", Json()) : Json();
        if (error.is_string() && fromStd(error.get<std::string>()).startsWith(overLimit) && customer.is_string()) {
            co_await letThroughOverLimit(client, id, fromStd(customer.get<std::string>()));
            ++letThrough;
        } else {
            co_await client.outbox->retryInvoice(id);
        }
    }
    co_return letThrough;
}

}  // namespace trovel::soak
