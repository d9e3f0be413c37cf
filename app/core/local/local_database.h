#pragma once

#include "core/json/json.h"
#include "core/session/session_holder.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>
#include <vector>

namespace trovel {

// The shop whose rows a store operation reads and changes. An operation of several steps (a sync
// run, a checkout) takes it once when it begins and hands it to each step, so a sign-out or
// another shop's sign-in meanwhile moves nothing of that operation to another shop.
struct StoreTenant {
    QString id;  // empty when no shop is signed in

    bool operator==(const StoreTenant&) const = default;
};

// A sale the server has taken, with the number it gave the invoice (none when it gave none).
struct SyncedSale {
    QString clientTransactionId;
    std::optional<QString> invoiceNumber;
};

// The local store: the outbox of sales queued while the server was unreachable, the product
// cache for offline search, and a small text cache. Rows are JSON objects (text, integer, null
// values); rows handed out are copies.
//
// Outbox row keys: "client_transaction_id", "payload_json", "status" (PENDING, SYNCED, FAILED),
// "created_at" (local ISO-8601 without zone, milliseconds, microseconds when not zero),
// "server_invoice_number" (absent until synced), "last_error" (absent until a failure, null
// after a retry).
class LocalDatabase {
public:
    static constexpr auto statusPending = "PENDING";
    static constexpr auto statusSynced = "SYNCED";
    static constexpr auto statusFailed = "FAILED";

    // sessions tells which shop is signed in; it outlives the store.
    explicit LocalDatabase(const SessionHolder& sessions) : m_sessions(sessions) {}
    virtual ~LocalDatabase() = default;
    LocalDatabase(const LocalDatabase&) = delete;
    LocalDatabase& operator=(const LocalDatabase&) = delete;

    // The shop signed in now, as the session holds it: no keychain is read.
    StoreTenant currentTenant() const { return StoreTenant{m_sessions.tenantId()}; }

    // The outbox of the tenant given. Adds a PENDING row created now; an id already queued keeps
    // its first payload and time.
    virtual QCoro::Task<> enqueueInvoice(StoreTenant tenant, QString clientTransactionId, QString payloadJson) = 0;
    // PENDING rows in the order their ids were first added.
    virtual QCoro::Task<std::vector<Json>> pendingInvoices(StoreTenant tenant) = 0;
    virtual QCoro::Task<int> pendingInvoiceCount(StoreTenant tenant) = 0;
    // Each sale SYNCED with its invoice number (null when none), in order; unknown ids are
    // ignored. A store may write them all in one go.
    virtual QCoro::Task<> markInvoicesSynced(StoreTenant tenant, std::vector<SyncedSale> sales) = 0;
    // Unknown ids are ignored.
    virtual QCoro::Task<> markInvoiceFailed(StoreTenant tenant, QString clientTransactionId, QString error) = 0;

    // The same, for the shop signed in now (an implementation names them with `using`, since
    // its overrides hide them).
    QCoro::Task<> enqueueInvoice(QString clientTransactionId, QString payloadJson);
    QCoro::Task<std::vector<Json>> pendingInvoices();
    QCoro::Task<int> pendingInvoiceCount();
    QCoro::Task<> markInvoiceSynced(QString clientTransactionId, std::optional<QString> invoiceNumber);
    QCoro::Task<> markInvoicesSynced(std::vector<SyncedSale> sales);
    QCoro::Task<> markInvoiceFailed(QString clientTransactionId, QString error);

    // The rest read and change the rows of the shop signed in when they are called.
    // Every outbox row, newest "created_at" first (compared as text).
    virtual QCoro::Task<std::vector<Json>> allOutboxEntries() = 0;
    // A FAILED row becomes PENDING with "last_error" null; anything else is left as it is.
    virtual QCoro::Task<> retryInvoice(QString clientTransactionId) = 0;

    // A sale the outbox could not take, kept for the tenant apart from the outbox, so the shop's
    // next start finds it: a write the outbox refused may be taken here. One per tenant, a later
    // one in its place; none gives it up. Throws std::runtime_error when it cannot be kept.
    virtual QCoro::Task<> keepUnsavedSale(StoreTenant tenant, std::optional<QString> saleJson) = 0;
    virtual QCoro::Task<std::optional<QString>> unsavedSale(StoreTenant tenant) = 0;

    // For each row in order: drop cached rows with the same "id", then append the row.
    virtual QCoro::Task<> upsertProducts(std::vector<Json> rows) = 0;
    // Active rows ("active" the integer 1) whose lower-cased sku, name or Tamil name contains the
    // lower-cased query; sku-prefix matches first, each group by name as stored; at most `limit`.
    virtual QCoro::Task<std::vector<Json>> searchProductsLocal(QString query, int limit) = 0;

    virtual QCoro::Task<> setCache(QString key, QString value) = 0;
    virtual QCoro::Task<std::optional<QString>> getCache(QString key) = 0;

    // Called once the tenant is known (a shop has signed in): starts, without waiting, whatever
    // makes that tenant's first product search as quick as the later ones.
    virtual void prepareProductSearch() {}

private:
    const SessionHolder& m_sessions;
};

// The local date and time of queuing in the outbox's "created_at" form.
QString outboxTimestamp(const QDateTime& localTime);

}  // namespace trovel
