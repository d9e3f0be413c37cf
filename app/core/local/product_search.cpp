/*
 * Turns product rows into search keys, matches keys against a query and orders the hits. Folding
 * happens when a key is made, so matching is a plain byte search and the query must have gone
 * through the same folding. Ordering relies on the number packed from the sort name, which has to
 * be set together with it.
 */
#include "core/local/product_search.h"

#include <tuple>
#include <utility>

namespace trovel {

namespace {

std::string textOrEmpty(const Json& row, const char* key)
{
    const auto found = row.find(key);
    return found != row.end() && found->is_string() ? found->get<std::string>() : std::string();
}

std::uint64_t bigEndianPrefix(std::string_view text)
{
    std::uint64_t prefix = 0;
    // "AB" gives 0x4142000000000000. The cast keeps bytes above 0x7F from turning negative and
    // setting the higher bits.
    for (std::size_t i = 0; i < 8; ++i)
        prefix = (prefix << 8) | (i < text.size() ? static_cast<unsigned char>(text[i]) : 0u);
    return prefix;
}

}  // namespace

std::string foldSearchText(const QString& text)
{
    return text.toLower().toStdString();
}

ProductSearchKey makeProductSearchKey(const Json& row)
{
    const auto active = row.find("active");
    const std::string name = textOrEmpty(row, "name");
    // Dumping keeps ids of different types apart: the number 7 gives 7, the text gives "7" with
    // its quotes.
    return productSearchKeyOf(row.value("id", Json()).dump(),
                              active != row.end() && active->is_number_integer() && *active == 1,
                              foldSearchText(fromStd(textOrEmpty(row, "sku"))), foldSearchText(fromStd(name)),
                              foldSearchText(fromStd(textOrEmpty(row, "local_name_ta"))), name);
}

ProductSearchKey productSearchKeyOf(std::string identity, bool active, std::string sku, std::string name,
                                    std::string localNameTa, std::string sortName)
{
    ProductSearchKey key;
    key.identity = std::move(identity);
    key.active = active;
    key.sku = std::move(sku);
    key.name = std::move(name);
    key.localNameTa = std::move(localNameTa);
    key.sortName = std::move(sortName);
    // Read from the key's own field, since the parameter has been moved from by now.
    key.sortPrefix = bigEndianPrefix(key.sortName);
    return key;
}

ProductMatch matchProduct(const ProductSearchKey& key, std::string_view foldedQuery)
{
    if (!key.active)
        return ProductMatch::none;
    const std::string_view sku = key.sku;
    if (sku.starts_with(foldedQuery))
        return ProductMatch::skuPrefix;
    const auto contains = [foldedQuery](std::string_view text) {
        return text.find(foldedQuery) != std::string_view::npos;
    };
    // The sku is tried again because the query may sit in its middle: "12" in "ab12" is no prefix
    // but still matches.
    if (contains(sku) || contains(key.name) || contains(key.localNameTa))
        return ProductMatch::other;
    return ProductMatch::none;
}

bool productHitBefore(const ProductHit& a, const ProductHit& b)
{
    const bool aPrefix = a.match == ProductMatch::skuPrefix;
    const bool bPrefix = b.match == ProductMatch::skuPrefix;
    if (aPrefix != bPrefix)
        return aPrefix;
    // "Coconut milk" and "Coconut oil" share their first eight bytes, so that pair falls through
    // to the full names below.
    if (a.key->sortPrefix != b.key->sortPrefix)
        return a.key->sortPrefix < b.key->sortPrefix;
    // std::string compares its bytes as unsigned char: UTF-8 byte order.
    return std::tie(a.key->sortName, a.writeOrder) < std::tie(b.key->sortName, b.writeOrder);
}

}  // namespace trovel
