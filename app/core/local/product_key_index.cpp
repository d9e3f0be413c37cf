/*
 * Keeps one live entry per identity in a vector and answers searches by scanning it. An add
 * appends and marks the older entry dropped, a search passes over dropped entries, and compacting
 * removes them. The map must hold the current position of each live entry, so code that moves
 * entries must rewrite it.
 */
#include "core/local/product_key_index.h"

#include <algorithm>

namespace trovel {

void ProductKeyIndex::add(ProductSearchKey key)
{
    const auto [known, added] = m_byIdentity.try_emplace(key.identity, m_entries.size());
    if (!added) {
        m_entries[known->second].dropped = true;
        ++m_dropped;
        known->second = m_entries.size();
    }
    m_entries.push_back({std::move(key)});
    // Adding one identity three times gives 3 entries with 2 dropped: 2 > 1, so compacting leaves
    // one.
    if (m_dropped > m_entries.size() / 2)
        compact();
}

void ProductKeyIndex::compact()
{
    std::erase_if(m_entries, [](const Entry& entry) { return entry.dropped; });
    m_dropped = 0;
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        m_byIdentity[m_entries[i].key.identity] = i;
}

std::vector<std::string> ProductKeyIndex::search(const std::string& foldedQuery, int limit) const
{
    std::vector<ProductHit> hits;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const Entry& entry = m_entries[i];
        const ProductMatch match = entry.dropped ? ProductMatch::none : matchProduct(entry.key, foldedQuery);
        if (match != ProductMatch::none)
            hits.push_back({match, &entry.key, i});
    }
    // A negative limit becomes 0 before the cast, which would otherwise make it huge.
    const auto count = std::min(hits.size(), static_cast<std::size_t>(std::max(limit, 0)));
    std::partial_sort(hits.begin(), hits.begin() + static_cast<std::ptrdiff_t>(count), hits.end(), productHitBefore);
    std::vector<std::string> identities;
    identities.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        identities.push_back(hits[i].key->identity);
    return identities;
}

}  // namespace trovel
