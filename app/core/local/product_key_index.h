#pragma once

#include "core/local/product_search.h"

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

namespace trovel {

// The search keys of a product cache in the order their rows were last written, and the offline
// search over them; the store keeps the rows themselves and finds them by identity. The keys are
// kept contiguous so a search walks them in one sweep: a replaced key is marked dropped and
// removed once dropped keys are the majority, and the identity index keeps an add from scanning.
class ProductKeyIndex {
public:
    // Adds the key as the newest, in place of an earlier key of the same identity.
    void add(ProductSearchKey key);
    // The identities of the first `limit` matches, in result order.
    std::vector<std::string> search(const std::string& foldedQuery, int limit) const;

private:
    struct Entry {
        ProductSearchKey key;
        bool dropped = false;
    };
    void compact();

    std::vector<Entry> m_entries;
    std::unordered_map<std::string, std::size_t> m_byIdentity;
    std::size_t m_dropped = 0;
};

}  // namespace trovel
