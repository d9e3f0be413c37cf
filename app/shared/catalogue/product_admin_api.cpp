/*
 * Turns catalogue administration calls into authenticated requests for products, categories,
 * brands, units and tax profiles, and reads the replies into typed records. Each method is a
 * coroutine that works out its path and body, awaits the client and parses the reply where it
 * needs one. The calls that write and then read back are put together from the single-request
 * methods, so a failed write ends them before the read. Strings are taken by value so that they
 * live in the coroutine across its suspensions. This object and its client must outlive a running
 * task, because the resumed code still uses m_api.
 */
#include "shared/catalogue/product_admin_api.h"

#include "core/api/api_client.h"
#include "core/api/url_encoding.h"
#include "core/ids/uuid.h"
#include "core/json/json_read.h"

#include <functional>

namespace trovel {

namespace {

const QString productsPath = QStringLiteral("/api/v1/products");
const QString categoriesPath = QStringLiteral("/api/v1/categories");
const QString brandsPath = QStringLiteral("/api/v1/brands");
const QString taxProfilesPath = QStringLiteral("/api/v1/tax-profiles");

// Encoding keeps the id a single path segment: a slash inside it does not start a new one.
QString itemPath(const QString& collection, const QString& id)
{
    return collection + QLatin1Char('/') + encodePathSegment(id);
}

// Both the creates and the updates of categories and brands use this body, so a change here
// reaches four requests.
Json nameBody(const QString& name, const std::optional<QString>& localName)
{
    Json body = Json::object();
    body["name"] = toStd(name);
    if (localName && !localName->isEmpty())
        body["local_name"] = toStd(*localName);
    return body;
}

using Label = std::function<QString(const Json&)>;

// Each array element becomes one option, with label building the visible text from that same
// element. An element that breaks the reading rules fails the whole list instead of being skipped;
// an empty array gives an empty list.
std::vector<MasterDataOption> readOptions(const Json& reply, std::string_view key, const Label& label)
{
    std::vector<MasterDataOption> options;
    for (const Json& item : requireArray(reply, key)) {
        const Json& option = asObject(item, key);
        options.push_back({requireString(option, "id"), label(option)});
    }
    return options;
}

QString nameLabel(const Json& option)
{
    return requireString(option, "name");
}

}  // namespace

QCoro::Task<ProductPage> ProductAdminApi::list(bool active, QString q, int offset)
{
    QString query;
    if (!q.isEmpty())
        query = QStringLiteral("q=") + encodeQueryComponent(q) + QLatin1Char('&');
    // The arg calls work on this literal alone, before it is appended. Were q part of the pattern,
    // a percent sequence in its encoded text could be taken for a place marker. With q "feed",
    // active products and offset 50 the result is "q=feed&active=true&limit=50&offset=50".
    query += QStringLiteral("active=%1&limit=%2&offset=%3")
                 .arg(active ? QStringLiteral("true") : QStringLiteral("false"))
                 .arg(pageSize)
                 .arg(offset);
    const Json reply = co_await m_api.getAuthed(productsPath + QLatin1Char('?') + query);
    co_return ProductPage::fromJson(reply);
}

QCoro::Task<ProductDetail> ProductAdminApi::getDetail(QString id)
{
    const Json reply = co_await m_api.getAuthed(itemPath(productsPath, id));
    co_return ProductDetail::fromJson(reply);
}

// Just the new id is taken from the reply; the stored record needs a getDetail.
QCoro::Task<QString> ProductAdminApi::postProduct(ProductDetail product, QString idempotencyKey)
{
    const Json reply = co_await m_api.postAuthed(productsPath, product.toJson(), std::move(idempotencyKey));
    co_return requireString(reply, "id");
}

// The id argument alone picks the record to replace, since toJson does not write the id held in
// product.
QCoro::Task<> ProductAdminApi::putProduct(QString id, ProductDetail product)
{
    co_await m_api.putAuthed(itemPath(productsPath, id), product.toJson());
}

// If the read after the POST fails, the product already exists but the caller gets the error and
// not the new id.
QCoro::Task<ProductDetail> ProductAdminApi::create(ProductDetail product, QString idempotencyKey)
{
    const QString id = co_await postProduct(std::move(product), std::move(idempotencyKey));
    co_return co_await getDetail(id);
}

QCoro::Task<ProductDetail> ProductAdminApi::update(QString id, ProductDetail product)
{
    co_await putProduct(id, std::move(product));
    // The id serves two requests, so it is copied into the first and moved only into the last.
    co_return co_await getDetail(std::move(id));
}

QCoro::Task<> ProductAdminApi::setActive(QString id, bool active)
{
    co_await postStatus(itemPath(productsPath, id), active);
}

QCoro::Task<> ProductAdminApi::putStockAlertEnabled(QString id, bool enabled)
{
    // putProduct sends a whole record, so the current one has to be fetched before a single flag
    // can change.
    const ProductDetail stored = co_await getDetail(id);
    co_await putProduct(std::move(id), stored.copyWith(enabled));
}

// Makes three requests in order: a read and a write inside putStockAlertEnabled, then a read of
// the result.
QCoro::Task<ProductDetail> ProductAdminApi::setStockAlertEnabled(QString id, bool enabled)
{
    co_await putStockAlertEnabled(id, enabled);
    co_return co_await getDetail(std::move(id));
}

// Asks the bare collection path and keeps just id and name, whereas listAllCategories asks the
// "/all" path and keeps the full record.
QCoro::Task<std::vector<MasterDataOption>> ProductAdminApi::listCategories()
{
    const Json reply = co_await m_api.getAuthed(categoriesPath);
    co_return readOptions(reply, "categories", nameLabel);
}

QCoro::Task<std::vector<MasterDataOption>> ProductAdminApi::listBrands()
{
    const Json reply = co_await m_api.getAuthed(brandsPath);
    co_return readOptions(reply, "brands", nameLabel);
}

QCoro::Task<std::vector<MasterDataOption>> ProductAdminApi::listUoms()
{
    const Json reply = co_await m_api.getAuthed(QStringLiteral("/api/v1/uoms"));
    // Both parts of the label are required, so a unit without a code fails the list.
    co_return readOptions(reply, "uoms", [](const Json& unit) {
        return requireString(unit, "name") + QStringLiteral(" (") + requireString(unit, "code") + QLatin1Char(')');
    });
}

QCoro::Task<std::vector<MasterDataOption>> ProductAdminApi::listTaxProfiles()
{
    const Json reply = co_await m_api.getAuthed(taxProfilesPath);
    co_return readOptions(reply, "tax_profiles", [](const Json& profile) {
        return requireString(profile, "code") + QStringLiteral(" \u2014 ") + requireString(profile, "description");
    });
}

QCoro::Task<std::vector<CategoryDetail>> ProductAdminApi::listAllCategories()
{
    const Json reply = co_await m_api.getAuthed(categoriesPath + QStringLiteral("/all"));
    co_return requireRecordList<CategoryDetail>(reply, "categories");
}

// BrandDetail and CategoryDetail are one type, so the compiler would not notice a mix-up here; the
// path and the reply key have to be kept matching by hand.
QCoro::Task<std::vector<BrandDetail>> ProductAdminApi::listAllBrands()
{
    const Json reply = co_await m_api.getAuthed(brandsPath + QStringLiteral("/all"));
    co_return requireRecordList<BrandDetail>(reply, "brands");
}

// path is the collection to post to. The name in the returned option comes from the reply, so the
// caller shows what the server answered and not what was typed.
QCoro::Task<MasterDataOption> ProductAdminApi::createNamed(QString path, QString name,
                                                           std::optional<QString> localName, QString idempotencyKey)
{
    const Json reply = co_await m_api.postAuthed(path, nameBody(name, localName), std::move(idempotencyKey));
    co_return MasterDataOption{requireString(reply, "id"), requireString(reply, "name")};
}

QCoro::Task<MasterDataOption> ProductAdminApi::createCategory(QString name, std::optional<QString> localName,
                                                              QString idempotencyKey)
{
    co_return co_await createNamed(categoriesPath, std::move(name), std::move(localName), std::move(idempotencyKey));
}

QCoro::Task<MasterDataOption> ProductAdminApi::createBrand(QString name, std::optional<QString> localName,
                                                           QString idempotencyKey)
{
    co_return co_await createNamed(brandsPath, std::move(name), std::move(localName), std::move(idempotencyKey));
}

// The reply is not read; the task finishing without an error is the only sign of success.
QCoro::Task<> ProductAdminApi::updateCategory(QString id, QString name, std::optional<QString> localName)
{
    co_await m_api.putAuthed(itemPath(categoriesPath, id), nameBody(name, localName));
}

QCoro::Task<> ProductAdminApi::updateBrand(QString id, QString name, std::optional<QString> localName)
{
    co_await m_api.putAuthed(itemPath(brandsPath, id), nameBody(name, localName));
}

QCoro::Task<> ProductAdminApi::setCategoryActive(QString id, bool active)
{
    co_await postStatus(itemPath(categoriesPath, id), active);
}

QCoro::Task<> ProductAdminApi::setBrandActive(QString id, bool active)
{
    co_await postStatus(itemPath(brandsPath, id), active);
}

QCoro::Task<std::vector<TaxProfileDetail>> ProductAdminApi::listAllTaxProfiles()
{
    const Json reply = co_await m_api.getAuthed(taxProfilesPath + QStringLiteral("/all"));
    co_return requireRecordList<TaxProfileDetail>(reply, "tax_profiles");
}

// The reply itself is read as the full record, so no second request follows as it does when a
// product is created.
QCoro::Task<TaxProfileDetail> ProductAdminApi::createTaxProfile(TaxProfileDetail profile, QString idempotencyKey)
{
    const Json reply = co_await m_api.postAuthed(taxProfilesPath, profile.toJson(), std::move(idempotencyKey));
    co_return TaxProfileDetail::fromJson(reply);
}

QCoro::Task<> ProductAdminApi::updateTaxProfile(QString id, TaxProfileDetail profile)
{
    co_await m_api.putAuthed(itemPath(taxProfilesPath, id), profile.toJson());
}

QCoro::Task<> ProductAdminApi::setTaxProfileActive(QString id, bool active)
{
    co_await postStatus(itemPath(taxProfilesPath, id), active);
}

// path is the item path, with its id already encoded; the "/status" ending is added here for all
// four kinds of record. Each call makes a new key, so calling this twice sends two separate
// changes.
QCoro::Task<> ProductAdminApi::postStatus(QString path, bool active)
{
    Json body = Json::object();
    body["active"] = active;
    // A status change is one intent; its key makes a resend by the HTTP layer harmless.
    co_await m_api.postAuthed(path + QStringLiteral("/status"), std::move(body), newUuidV4());
}

}  // namespace trovel
