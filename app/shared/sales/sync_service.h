#pragma once

#include "core/async/single_flight.h"
#include "core/json/json.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <cstddef>

namespace trovel {

class ApiClient;
class LocalDatabase;
class OutboxEvents;

// The outcome of one sync run.
struct SyncResult {
    int synced = 0;   // sales posted in this run
    int failed = 0;   // sales the server rejected in this run
    int pending = 0;  // outbox rows still PENDING when the run ended, over the whole outbox

    bool operator==(const SyncResult&) const = default;
};

// Sends the sales queued in the outbox once the server can be reached, each read back as the
// SaleBody the checkout saved and posted as that body, priced by the body's own rule: a sale rung
// up offline is priced afresh by the server and paid in full with its queued method; a sale that
// carries tender amounts goes out as it was charged.
class SyncService {
public:
    // Sales marked sent in one write to the store. A mark not yet written when the program dies
    // leaves its sale PENDING; the next run sends it again under its own client transaction id,
    // which the server answers as a repeat (its "duplicate").
    static constexpr std::size_t salesPerStoreWrite = 50;

    // events, when given, is told after every run, however it ended.
    SyncService(ApiClient& api, LocalDatabase& database, OutboxEvents* events = nullptr);

    // Sends the rows PENDING when the run starts, in queue order, of the tenant signed in then:
    // every mark goes to that tenant's outbox, and once another tenant or none is signed in the
    // run ends before its next post. A transport failure, a retryable one or an authentication
    // failure (401: not signed in, or a post whose session ended under it) ends the run and
    // leaves the rest PENDING; any other ApiError marks only that sale FAILED, and so does a
    // saved sale that cannot be read. Fails only with what is not an
    // ApiError (a reply that cannot be read); rows handled before keep their new status, written
    // before the run ends however it ends.
    // A call made while a run is under way joins it, then one more run sends what was queued or
    // put back meanwhile; it gets both outcomes together. No sale is posted twice.
    QCoro::Task<SyncResult> syncPendingInvoices();

private:
    QCoro::Task<SyncResult> runOnce();

    ApiClient& m_api;
    LocalDatabase& m_database;
    OutboxEvents* m_events;
    SingleFlight<SyncResult> m_run;
};

}  // namespace trovel
