#pragma once

#include "core/json/json.h"

#include <QString>

#include <cstdint>
#include <string>
#include <string_view>

namespace trovel {

// How the local store reads a product cache row: its identity and the texts the offline search
// compares. Both stores compute these once, when a row is written, so a search does not
// lower-case every cached row.
struct ProductSearchKey {
    std::string identity;     // the JSON text of "id"; rows without one share the identity "null"
    bool active = false;      // "active" is the JSON integer 1 (not true, "1" or 1.0)
    std::string sku;          // lower-cased UTF-8; a value that is not text counts as empty
    std::string name;         // lower-cased UTF-8
    std::string localNameTa;  // lower-cased UTF-8; absent or null counts as empty
    std::string sortName;     // "name" as stored, UTF-8
    // The first eight bytes of sortName as a big-endian number, zero-padded: ordered like the
    // names, so most comparisons of a search settle without reading the names themselves.
    std::uint64_t sortPrefix = 0;
};

ProductSearchKey makeProductSearchKey(const Json& row);
// A key from fields already made by makeProductSearchKey, as a store keeps them.
ProductSearchKey productSearchKeyOf(std::string identity, bool active, std::string sku, std::string name,
                                    std::string localNameTa, std::string sortName);

// The lower-cased UTF-8 form in which the query and the product texts are compared.
std::string foldSearchText(const QString& text);

enum class ProductMatch { none, skuPrefix, other };

// An inactive row never matches; an empty query matches every active row as a sku prefix.
ProductMatch matchProduct(const ProductSearchKey& key, std::string_view foldedQuery);

struct ProductHit {
    ProductMatch match = ProductMatch::none;
    const ProductSearchKey* key = nullptr;
    std::uint64_t writeOrder = 0;  // the order rows were last written in
};

// Sku-prefix matches first; within a group by name as stored, in code point order (which is
// UTF-8 byte order, so "Zebra" comes before "bran"); equal names in the order last written.
bool productHitBefore(const ProductHit& a, const ProductHit& b);

}  // namespace trovel
