#include "shared/sales/sync_service.h"

#include "core/api/api_client.h"
#include "core/api/api_error.h"
#include "core/json/json_read.h"
#include "core/local/local_database.h"
#include "core/local/outbox_events.h"
#include "shared/sales/sale_body.h"
#include "shared/sales/sent_sales.h"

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

const QString unreadableSaleReason = QStringLiteral("Saved sale data cannot be read");

QCoro::Task<Json> requestQuote(ApiClient& api, const std::vector<SaleLine>& lines)
{
    Json body = Json::object();
    body["lines"] = saleLinesJson(lines);
    return api.postAuthed(quotePath, std::move(body));
}

// A queued sale read, with its quote asked when it waits for its price; neither when its saved
// payload cannot be read.
struct StartedSale {
    QString id;
    std::optional<SaleBody> sale;
    std::optional<QCoro::Task<Json>> quote;
};

StartedSale startSale(ApiClient& api, const Json& row)
{
    StartedSale started;
    started.id = requireString(row, "client_transaction_id");
    started.sale = readSavedSale(requireString(row, "payload_json"));
    if (started.sale)
        started.sale->clientTransactionId = started.id;
    if (started.sale && started.sale->awaitsPrice())
        started.quote.emplace(requestQuote(api, started.sale->lines));
    return started;
}

// Nothing is wrong with the sale: the server may recover by itself, or the session that sends it
// is not signed in (its token refused, or the session ended under the post). The sale waits for
// the next run, after the next sign-in.
bool endsTheRun(const ApiError& error)
{
    return error.code() == QLatin1String("NETWORK_ERROR") || error.retryable() || error.statusCode() == 401;
}

}  // namespace

SyncService::SyncService(ApiClient& api, LocalDatabase& database, OutboxEvents* events)
    : m_api(api), m_database(database), m_events(events)
{
}

QCoro::Task<SyncResult> SyncService::syncPendingInvoices()
{
    const bool runUnderWay = m_run.isRunning();
    const SyncResult joined = co_await m_run.run([this] { return runOnce(); });
    if (!runUnderWay)
        co_return joined;
    // The run joined took its rows before this call: a sale queued or put back since then goes
    // out in one more run, shared by every call that came meanwhile.
    const SyncResult more = co_await m_run.run([this] { return runOnce(); });
    co_return SyncResult{joined.synced + more.synced, joined.failed + more.failed, more.pending};
}

QCoro::Task<SyncResult> SyncService::runOnce()
{
    const auto told = qScopeGuard([events = m_events] {
        if (events)
            events->notifyChanged();
    });
    SyncResult result;
    // Every row the run reads and marks is this tenant's, whoever signs in or out meanwhile.
    const StoreTenant tenant = m_database.currentTenant();
    const std::vector<Json> rows = co_await m_database.pendingInvoices(tenant);
    // A quote changes nothing on the server, so the next sale's quote is asked before the sales
    // sent so far are written down: the server prices it while the store works.
    std::optional<StartedSale> nextSale;
    const auto askNextQuote = [&](std::size_t next) {
        if (next >= rows.size())
            return;
        try {
            nextSale.emplace(startSale(m_api, rows[next]));
        } catch (const ReadError&) {
            // A row without its id: the loop meets it in its turn.
        }
    };
    SentSales sent(m_database, tenant, salesPerStoreWrite);
    std::exception_ptr failure;
    try {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            std::optional<StartedSale> started = std::exchange(nextSale, std::nullopt);
            if (!started)
                started.emplace(startSale(m_api, rows[i]));
            const QString id = started->id;
            if (!started->sale) {
                // The row's own fault: it waits for review, and the sales behind it still go out.
                askNextQuote(i + 1);
                co_await m_database.markInvoiceFailed(tenant, id, unreadableSaleReason);
                ++result.failed;
                continue;
            }
            Json invoice;
            std::optional<ApiError> rejected;
            bool tenantLeft = false;
            try {
                SaleBody sale = std::move(*started->sale);
                if (started->quote)
                    sale = sale.pricedAt(requireDecimal(co_await std::move(*started->quote), "grand_total"));
                // The sign-in now posts the sale: after a sign-out, or another shop's sign-in, the
                // rest waits for its own shop.
                tenantLeft = m_database.currentTenant() != tenant;
                if (!tenantLeft)
                    invoice = co_await m_api.postAuthed(invoicesPath, sale.requestJson());
            } catch (const ApiError& error) {
                rejected = error;
            }
            if (tenantLeft)
                break;
            if (rejected) {
                if (endsTheRun(*rejected))
                    break;
                askNextQuote(i + 1);
                co_await m_database.markInvoiceFailed(tenant, id,
                                                      rejected->code() + QStringLiteral(": ") + rejected->message());
                ++result.failed;
                continue;
            }
            // The server has the invoice now: a reply that cannot be read still marks the sale
            // sent, so that no later run posts it again, and then ends the run.
            std::optional<QString> invoiceNumber;
            try {
                invoiceNumber = optionalString(invoice, "invoice_number");
            } catch (const ReadError&) {
                failure = std::current_exception();
            }
            ++result.synced;
            if (!failure)
                askNextQuote(i + 1);
            co_await sent.add(id, invoiceNumber);
            if (failure)
                break;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // Whatever ended the run, the sales it sent are written down before it ends.
    co_await sent.writeAll();
    if (failure)
        std::rethrow_exception(failure);
    result.pending = co_await m_database.pendingInvoiceCount(tenant);
    co_return result;
}

}  // namespace trovel
