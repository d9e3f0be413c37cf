#include "core/sync/sync_service.h"

#include "core/api/api_client.h"
#include "core/api/api_error.h"
#include "core/json/json_read.h"
#include "core/local/local_database.h"
#include "core/local/outbox_events.h"

#include <QScopeGuard>

#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace trovel {

namespace {

const QString quotePath = QStringLiteral("/api/v1/pos/quote");
const QString invoicesPath = QStringLiteral("/api/v1/pos/invoices");

// What a run reads of a queued sale.
struct QueuedSale {
    std::string clientTransactionId;
    Json locationId;
    Json lines;
    Json tenderMethod;
    Json customerId;
};

// The message names the sale and the key, never the payload's contents.
[[noreturn]] void unreadable(const std::string& clientTransactionId, const std::string& problem)
{
    throw ReadError("Queued sale " + clientTransactionId + " cannot be read: " + problem);
}

QueuedSale readQueuedSale(const Json& row)
{
    QueuedSale sale;
    sale.clientTransactionId = toStd(requireString(row, "client_transaction_id"));
    const Json payload = Json::parse(toStd(requireString(row, "payload_json")), nullptr, /*allow_exceptions=*/false);
    if (!payload.is_object())
        unreadable(sale.clientTransactionId, "its payload is not a JSON object");
    const auto lines = payload.find("lines");
    if (lines == payload.end() || !lines->is_array())
        unreadable(sale.clientTransactionId, "\"lines\" is not a list");
    sale.lines = *lines;
    const auto method = payload.find("tender_method");
    if (method == payload.end() || !method->is_string())
        unreadable(sale.clientTransactionId, "\"tender_method\" is not text");
    sale.tenderMethod = *method;
    sale.locationId = payload.value("location_id", Json());
    sale.customerId = payload.value("customer_id", Json());
    return sale;
}

Json invoiceBody(const QueuedSale& sale, const QString& grandTotal)
{
    Json tender = Json::object();
    tender["method"] = sale.tenderMethod;
    tender["amount"] = toStd(grandTotal);
    Json body = Json::object();
    body["client_transaction_id"] = sale.clientTransactionId;
    body["location_id"] = sale.locationId;
    body["lines"] = sale.lines;
    body["tenders"] = Json::array({tender});
    if (!sale.customerId.is_null())
        body["customer_id"] = sale.customerId;
    return body;
}

QCoro::Task<Json> requestQuote(ApiClient& api, Json lines)
{
    Json body = Json::object();
    body["lines"] = std::move(lines);
    co_return co_await api.postAuthed(quotePath, std::move(body));
}

// A queued sale read, with its quote asked.
struct StartedSale {
    QueuedSale sale;
    QCoro::Task<Json> quote;
};

StartedSale startSale(ApiClient& api, const Json& row)
{
    QueuedSale sale = readQueuedSale(row);
    QCoro::Task<Json> quote = requestQuote(api, sale.lines);
    return {std::move(sale), std::move(quote)};
}

// The server may recover from these by itself; the sale waits for the next run.
bool endsTheRun(const ApiError& error)
{
    return error.code() == QLatin1String("NETWORK_ERROR") || error.retryable();
}

}  // namespace

SyncService::SyncService(ApiClient& api, LocalDatabase& database, OutboxEvents* events)
    : m_api(api), m_database(database), m_events(events)
{
}

QCoro::Task<SyncResult> SyncService::syncPendingInvoices()
{
    return m_run.run([this] { return runOnce(); });
}

QCoro::Task<SyncResult> SyncService::runOnce()
{
    const auto told = qScopeGuard([events = m_events] {
        if (events)
            events->notifyChanged();
    });
    SyncResult result;
    const std::vector<Json> rows = co_await m_database.pendingInvoices();
    // A quote changes nothing on the server, so the next sale's quote is asked before this
    // sale's status is written: the server prices it while the store commits to disk. No
    // invoice is posted before the status of the sale ahead of it is written.
    std::optional<StartedSale> nextSale;
    const auto askNextQuote = [&](std::size_t next) {
        if (next >= rows.size())
            return;
        try {
            nextSale.emplace(startSale(m_api, rows[next]));
        } catch (const ReadError&) {
            // The loop reports the unreadable sale in its turn.
        }
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        std::optional<StartedSale> started = std::exchange(nextSale, std::nullopt);
        if (!started)
            started.emplace(startSale(m_api, rows[i]));
        const QueuedSale& sale = started->sale;
        const QString id = fromStd(sale.clientTransactionId);
        Json invoice;
        std::optional<ApiError> rejected;
        try {
            const Json quote = co_await std::move(started->quote);
            const QString grandTotal = requireString(quote, "grand_total");
            invoice = co_await m_api.postAuthed(invoicesPath, invoiceBody(sale, grandTotal));
        } catch (const ApiError& error) {
            rejected = error;
        }
        if (rejected) {
            if (endsTheRun(*rejected))
                break;
            askNextQuote(i + 1);
            co_await m_database.markInvoiceFailed(id, rejected->code() + QStringLiteral(": ") + rejected->message());
            ++result.failed;
            continue;
        }
        // The server has the invoice now: a reply that cannot be read still marks the sale sent,
        // so that no later run posts it again, and then ends the run.
        std::optional<QString> invoiceNumber;
        std::exception_ptr unreadableReply;
        try {
            invoiceNumber = optionalString(invoice, "invoice_number");
        } catch (const ReadError&) {
            unreadableReply = std::current_exception();
        }
        if (!unreadableReply)
            askNextQuote(i + 1);
        co_await m_database.markInvoiceSynced(id, invoiceNumber);
        ++result.synced;
        if (unreadableReply)
            std::rethrow_exception(unreadableReply);
    }
    result.pending = co_await m_database.pendingInvoiceCount();
    co_return result;
}

}  // namespace trovel
