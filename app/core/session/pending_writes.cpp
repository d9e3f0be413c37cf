/*
 * Tracks each write's draft, key and flight under its id. An entry appears when a write goes in
 * flight or a draft is kept, and is erased once it has neither.
 */
#include "core/session/pending_writes.h"

namespace trovel {

void PendingWrites::clear()
{
    // A sending begun at generation 0 that lands after one clear finds 1 and changes nothing, even
    // if the same id is in flight again.
    ++m_generation;
    if (m_entries.empty())
        return;
    m_entries.clear();
    Q_EMIT changed();
}

const PendingWrites::Entry* PendingWrites::find(const QString& id) const
{
    const auto found = m_entries.find(id);
    return found == m_entries.end() ? nullptr : &found->second;
}

void PendingWrites::drop(const QString& id)
{
    const auto found = m_entries.find(id);
    if (found == m_entries.end() || found->second.inFlight)
        return;
    settle(id);
}

void PendingWrites::settle(const QString& id)
{
    const auto found = m_entries.find(id);
    if (found == m_entries.end())
        return;
    found->second.draft.reset();
    found->second.key.clear();
    // An entry still in flight survives this without its draft; endFlight erases it later.
    eraseIfIdle(id);
}

bool PendingWrites::markInFlight(const QString& id)
{
    // Creates the entry when there is none; a new one is not in flight, so it goes on to be
    // marked.
    Entry& entry = m_entries[id];
    if (entry.inFlight)
        return false;
    entry.inFlight = true;
    Q_EMIT changed();
    return true;
}

void PendingWrites::endFlight(const QString& id, quint64 generation)
{
    const auto found = m_entries.find(id);
    // Cleared by a sign-out while the write was under way.
    if (generation != m_generation || found == m_entries.end() || !found->second.inFlight)
        return;
    // Lowered before the idle test, which keeps entries in flight. An unsettled draft stays with
    // its key for a retry.
    found->second.inFlight = false;
    eraseIfIdle(id);
    Q_EMIT changed();
}

void PendingWrites::eraseIfIdle(const QString& id)
{
    const auto found = m_entries.find(id);
    if (found != m_entries.end() && !found->second.inFlight && !found->second.draft.has_value())
        m_entries.erase(found);
}

}  // namespace trovel
