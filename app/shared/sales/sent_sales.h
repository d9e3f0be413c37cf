#pragma once

#include "core/local/local_database.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <cstddef>
#include <optional>
#include <vector>

namespace trovel {

// The sales a sync run has sent, written down in the store a batch at a time: one write for many
// sales keeps the store's work off the way of the requests. A batch's write runs beside the next
// sales' requests, and the next write waits for it, so the writes end in order and a failed one
// reaches the run.
class SentSales {
public:
    // The sales are marked in the tenant's outbox.
    SentSales(LocalDatabase& database, StoreTenant tenant, std::size_t perWrite);
    SentSales(const SentSales&) = delete;
    SentSales& operator=(const SentSales&) = delete;

    // Holds the sale; a full batch starts its write.
    QCoro::Task<> add(QString clientTransactionId, std::optional<QString> invoiceNumber);
    // Writes what is held and waits for every write started.
    QCoro::Task<> writeAll();

private:
    // Waits for the write under way, if any.
    QCoro::Task<> endWriting();

    LocalDatabase& m_database;
    StoreTenant m_tenant;
    std::size_t m_perWrite;
    std::vector<SyncedSale> m_held;
    std::optional<QCoro::Task<>> m_writing;
};

}  // namespace trovel
