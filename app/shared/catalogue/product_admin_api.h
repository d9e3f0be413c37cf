#pragma once

#include "shared/catalogue/master_data_detail.h"
#include "shared/catalogue/master_data_option.h"
#include "shared/catalogue/product_detail.h"
#include "shared/catalogue/product_list_item.h"
#include "shared/catalogue/tax_profile_detail.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>
#include <vector>

namespace trovel {

class ApiClient;

// The catalogue administration endpoints, made per use around the shared client; it owns
// nothing, caches nothing and retries nothing. Request failures are the client's ApiError,
// unchanged; a reply that breaks the reading rules is a ReadError. Ids are percent-encoded
// where they enter a path.
//
// A create carries the caller's Idempotency-Key, so that a form can repeat an unchanged draft
// harmlessly; a status change makes a key of its own. create, update and setStockAlertEnabled
// are the write followed by a fresh read; a screen that must report an accepted write even
// when the read-back fails calls the write on its own (postProduct, putProduct,
// putStockAlertEnabled) and then getDetail.
class ProductAdminApi {
public:
    static constexpr int pageSize = 50;

    explicit ProductAdminApi(ApiClient& api) : m_api(api) {}

    // One page of up to 50 from offset; q (passed trimmed) is sent only when not empty.
    QCoro::Task<ProductPage> list(bool active, QString q, int offset = 0);
    QCoro::Task<ProductDetail> getDetail(QString id);
    QCoro::Task<ProductDetail> create(ProductDetail product, QString idempotencyKey);
    QCoro::Task<ProductDetail> update(QString id, ProductDetail product);
    QCoro::Task<> setActive(QString id, bool active);
    // Read, replace the flag, write the whole record back, read it again. A change made
    // elsewhere between the read and the write is overwritten: the API offers no version.
    QCoro::Task<ProductDetail> setStockAlertEnabled(QString id, bool enabled);

    // POST /api/v1/products; the new product's id.
    QCoro::Task<QString> postProduct(ProductDetail product, QString idempotencyKey);
    QCoro::Task<> putProduct(QString id, ProductDetail product);
    // setStockAlertEnabled without its final read.
    QCoro::Task<> putStockAlertEnabled(QString id, bool enabled);

    // Option lists for drop-downs and chips, in reply order.
    QCoro::Task<std::vector<MasterDataOption>> listCategories();
    QCoro::Task<std::vector<MasterDataOption>> listBrands();
    // Labelled "Kilogram (KG)".
    QCoro::Task<std::vector<MasterDataOption>> listUoms();
    // Labelled code, " — ", description.
    QCoro::Task<std::vector<MasterDataOption>> listTaxProfiles();

    // Every category and brand, inactive ones included.
    QCoro::Task<std::vector<CategoryDetail>> listAllCategories();
    QCoro::Task<std::vector<BrandDetail>> listAllBrands();
    // "local_name" is sent only when the local name is given and not empty.
    QCoro::Task<MasterDataOption> createCategory(QString name, std::optional<QString> localName,
                                                 QString idempotencyKey);
    QCoro::Task<MasterDataOption> createBrand(QString name, std::optional<QString> localName,
                                              QString idempotencyKey);
    QCoro::Task<> updateCategory(QString id, QString name, std::optional<QString> localName);
    QCoro::Task<> updateBrand(QString id, QString name, std::optional<QString> localName);
    QCoro::Task<> setCategoryActive(QString id, bool active);
    QCoro::Task<> setBrandActive(QString id, bool active);

    QCoro::Task<std::vector<TaxProfileDetail>> listAllTaxProfiles();
    QCoro::Task<TaxProfileDetail> createTaxProfile(TaxProfileDetail profile, QString idempotencyKey);
    QCoro::Task<> updateTaxProfile(QString id, TaxProfileDetail profile);
    QCoro::Task<> setTaxProfileActive(QString id, bool active);

private:
    QCoro::Task<MasterDataOption> createNamed(QString path, QString name, std::optional<QString> localName,
                                              QString idempotencyKey);
    QCoro::Task<> postStatus(QString path, bool active);

    ApiClient& m_api;
};

}  // namespace trovel
