/*
 * Gathers sent sales in m_held and starts a store write once m_perWrite are held. At most one such
 * write is kept in m_writing, and its failure surfaces in the later add or writeAll that awaits
 * it.
 */
#include "shared/sales/sent_sales.h"

#include <utility>

namespace trovel {

SentSales::SentSales(LocalDatabase& database, StoreTenant tenant, std::size_t perWrite)
    : m_database(database), m_tenant(std::move(tenant)), m_perWrite(perWrite)
{
}

QCoro::Task<> SentSales::add(QString clientTransactionId, std::optional<QString> invoiceNumber)
{
    m_held.push_back({std::move(clientTransactionId), std::move(invoiceNumber)});
    if (m_held.size() < m_perWrite)
        co_return;
    co_await endWriting();
    m_writing.emplace(m_database.markInvoicesSynced(m_tenant, std::exchange(m_held, {})));
}

QCoro::Task<> SentSales::writeAll()
{
    co_await endWriting();
    if (!m_held.empty())
        co_await m_database.markInvoicesSynced(m_tenant, std::exchange(m_held, {}));
}

QCoro::Task<> SentSales::endWriting()
{
    if (!m_writing)
        co_return;
    // The member is emptied before the await, so a write that throws is not awaited again by a
    // later writeAll.
    std::optional<QCoro::Task<>> writing = std::exchange(m_writing, std::nullopt);
    co_await std::move(*writing);
}

}  // namespace trovel
