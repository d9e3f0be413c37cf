/*
 * Sends the sale's requests through the shared API client and turns each reply into a typed value,
 * with the JSON reading left to the result types.
 */
#include "shared/sales/pos_api.h"

#include "core/api/api_client.h"
#include "core/ids/uuid.h"
#include "core/json/json_read.h"

namespace trovel {

QCoro::Task<QuoteResult> PosApi::quote(CartLines lines)
{
    Json body = Json::object();
    body["lines"] = saleLinesJson(saleLinesOf(lines));
    const Json reply = co_await m_api.postAuthed(QStringLiteral("/api/v1/pos/quote"), std::move(body));
    co_return QuoteResult::fromJson(reply);
}

QCoro::Task<FinalizeResult> PosApi::finalizeSale(SaleBody sale)
{
    // The id must be settled before requestJson writes it into the body. It is set on this
    // coroutine's own copy, so the caller does not see a fresh one.
    if (sale.clientTransactionId.isEmpty())
        sale.clientTransactionId = newUuidV4();
    const Json reply = co_await m_api.postAuthed(QStringLiteral("/api/v1/pos/invoices"), sale.requestJson());
    co_return FinalizeResult::fromJson(reply);
}

QCoro::Task<std::vector<LocationInfo>> PosApi::listLocations()
{
    const Json reply = co_await m_api.getAuthed(QStringLiteral("/api/v1/locations"));
    co_return requireRecordList<LocationInfo>(reply, "locations");
}

}  // namespace trovel
