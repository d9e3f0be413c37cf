// Products and tax profiles: the counter's product and search hit, the product admin's list,
// page and detail, tax profiles, master data and locations; a product read from a reply keeps its
// cached fields through the local cache row.
#include "fuzz_input.h"

#include "features/products/location_detail.h"
#include "shared/catalogue/master_data_detail.h"
#include "shared/catalogue/product.h"
#include "shared/catalogue/product_detail.h"
#include "shared/catalogue/product_list_item.h"
#include "shared/catalogue/tax_profile_detail.h"

using namespace trovel;
using trovel::fuzz::expect;

namespace {

void checkCacheRoundTrip(const Product& product)
{
    const Product cached = Product::fromCacheRow(product.toCacheRow());
    expect(cached.id == product.id && cached.sku == product.sku && cached.name == product.name
               && cached.localNameTa == product.localNameTa,
           "a cached product keeps its texts");
    expect(cached.mrp == product.mrp && cached.sellingPrice == product.sellingPrice, "a cached product keeps its prices");
    expect(cached.batchRequired == product.batchRequired && cached.looseSaleAllowed == product.looseSaleAllowed
               && cached.active == product.active,
           "a cached product keeps its flags");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::readEveryRecord<ProductListItem, ProductPage, ProductDetail, TaxProfileDetail, MasterDataDetail,
                          LocationDetail>(data, size);
    fuzz::forEachObject(fuzz::replyObject(data, size), [](const Json& object) {
        fuzz::readOrReject([&object] { checkCacheRoundTrip(Product::fromJson(object)); });
        fuzz::readOrReject([&object] { checkCacheRoundTrip(Product::fromSearchResult(object)); });
        fuzz::readOrReject([&object] { Product::fromCacheRow(object); });
    });
    return 0;
}
