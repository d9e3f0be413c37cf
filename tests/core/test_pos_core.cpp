/*
 * Exercises how a shop counter finds products and collects them in a cart. Small JSON builders
 * make the search replies that a fake HTTP server hands to a real ApiClient; ProductRepository
 * turns them into Product values and writes rows into an in-memory cache, which answers instead
 * when the server cannot be reached. The server, the cache and a signed-in counter are built anew
 * for each test run, so one test's requests and rows never reach the next. The cart tests need
 * none of the three: they drive a CartModel directly and count its change signals. Functions
 * ending in _data supply rows to the test of the same name.
 */
#include "core/api/api_client.h"
#include "core/api/api_error.h"
#include "core/json/read_error.h"
#include "core/local/in_memory_local_database.h"
#include "core/session/in_memory_key_value_store.h"
#include "core/session/secure_storage.h"
#include "core/session/session_holder.h"
#include "fake_api_server.h"
#include "run_task.h"
#include "shared/catalogue/product.h"
#include "shared/catalogue/product_repository.h"
#include "shared/sales/cart_model.h"

#include <QSignalSpy>
#include <QtTest>

#include <functional>
#include <memory>
#include <optional>

using CartChange = std::function<void(trovel::CartModel&)>;
// QTest columns hold their values by meta type, so the function type must be declared before
// addColumn and QFETCH can carry it. The macro has to stand at global scope, ahead of the
// anonymous namespace.
Q_DECLARE_METATYPE(CartChange)

using namespace trovel;
using namespace trovel::test;

namespace {

const QString searchPath = QStringLiteral("/api/v1/products/search");

// Unwraps the parse result without a check, so pass only text that is a valid decimal.
Decimal dec(const char* text)
{
    return Decimal::parse(std::string_view(text)).value();
}

// A complete product that reads without error; tests change or erase single keys, so a failure can
// be traced to that one key. Prices are strings because a JSON number in a price is refused.
Json productObject(const char* id, const char* sku, const char* name)
{
    return {{"id", id},
            {"sku", sku},
            {"name", name},
            {"local_name_ta", nullptr},
            {"default_purchase_uom_id", "uom-bag"},
            {"tax_profile_id", "tax-gst-5"},
            {"mrp", "1650.00"},
            {"selling_price", "1580.00"},
            {"batch_required", false},
            {"loose_sale_allowed", false},
            {"active", true}};
}

// The match type is taken as Json rather than text so that tests can also send null or a number in
// its place.
Json hit(Json product, Json matchType = "NAME")
{
    return {{"product", std::move(product)}, {"match_type", std::move(matchType)}};
}

// Pass a single hit as Json::array({hit}). With plain braces around one Json value, compilers
// differ on whether the result is a one-element array or just a copy of the value; with two or
// more hits the braces give an array.
Json results(Json hits)
{
    return {{"results", std::move(hits)}};
}

// Goes through the JSON reader, so the cart tests work with products built as real ones are. All
// of them share one SKU; only id and name tell them apart.
Product product(const char* id, const char* name = "Cattle Feed 50 kg")
{
    return Product::fromJson(productObject(id, "SKU", name));
}

// A repository over its own cache, against the fake server or against an address where
// nothing listens (every request a NETWORK_ERROR); both can share one cache.
struct Counter {
    // The declaration order matters: storage refers to store, and the client is built from
    // sessions and storage. Destruction runs in reverse, so the repository goes before the client
    // and the client before what it was given.
    InMemoryKeyValueStore store;
    SecureStorage storage{store};
    SessionHolder sessions;
    std::unique_ptr<ApiClient> api;
    std::unique_ptr<ProductRepository> repository;

    Counter(const QString& baseUrl, LocalDatabase& cache)
    {
        // The session begins before any request can be made. Its access token is the one
        // searchQueryPairs expects back as "Bearer shop-access".
        sessions.begin(SessionTokens{QString(), QStringLiteral("shop-access"), std::nullopt});
        api = std::make_unique<ApiClient>(baseUrl, sessions, storage);
        repository = std::make_unique<ProductRepository>(*api, cache);
    }

    // Runs the coroutine to its end and returns its result. An exception thrown in the search
    // comes out of this call, which the failure tests depend on.
    ProductSearchResult search(const QString& query, std::optional<QString> category = std::nullopt)
    {
        return runTask(repository->search(query, std::move(category)));
    }
};

// With the default empty query this lists what the cache can find, up to 100 rows, so tests use it
// to check what was stored. Inactive products do not show up.
std::vector<Json> cachedRows(LocalDatabase& cache, const QString& query = {})
{
    return runTask(cache.searchProductsLocal(query, 100));
}

}  // namespace

// QtTest calls init before and cleanup after each test function, and again for each data row, so
// rows are independent of each other too.
class PosCoreTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeApiServer> m_server;
    SessionHolder m_noShop;  // the cache's: no shop signed in, as the counters' sessions
    std::unique_ptr<InMemoryLocalDatabase> m_cache;
    std::unique_ptr<Counter> m_online;

private Q_SLOTS:
    void init()
    {
        m_server = std::make_unique<FakeApiServer>();
        // A failed check in init makes QtTest skip the test body, so no test runs against a server
        // that is not listening.
        QVERIFY(m_server->listen());
        m_cache = std::make_unique<InMemoryLocalDatabase>(m_noShop);
        m_online = std::make_unique<Counter>(m_server->baseUrl(), *m_cache);
    }

    void cleanup()
    {
        // The counter's repository was given a reference to the cache, so the counter has to go
        // first.
        m_online.reset();
        m_cache.reset();
        m_server.reset();
    }

    void productReadsAHitInFull()
    {
        Json object = productObject("p-1", "CF-50", "Cattle Feed 50 kg");
        object["local_name_ta"] = "மாட்டுத் தீவனம்";
        // Exponent notation is valid price text: 1.65e3 reads as 1650. The comparisons below are
        // by value, so 125.50 equals 125.5 as well.
        object["mrp"] = "1.65e3";
        object["selling_price"] = "125.50";
        object["batch_required"] = true;
        // A null flag reads as false rather than failing, unlike a flag of the wrong type.
        object["loose_sale_allowed"] = nullptr;

        const Product read = Product::fromSearchResult(hit(object, "SKU_PREFIX"));

        QCOMPARE(read.id, "p-1");
        QCOMPARE(read.sku, "CF-50");
        QCOMPARE(read.name, "Cattle Feed 50 kg");
        QCOMPARE(read.localNameTa, std::optional<QString>("மாட்டுத் தீவனம்"));
        QCOMPARE(read.defaultPurchaseUomId, "uom-bag");
        QCOMPARE(read.taxProfileId, std::optional<QString>("tax-gst-5"));
        QVERIFY(read.mrp == dec("1650"));
        QVERIFY(read.sellingPrice == dec("125.5"));
        QVERIFY(read.batchRequired);
        QVERIFY(!read.looseSaleAllowed);
        QVERIFY(read.active);
        QCOMPARE(read.matchType, "SKU_PREFIX");
    }

    void productDefaultsForAbsentValues()
    {
        // Covers three ways for a value to be absent: key missing, null, and, for a price, empty
        // text. Id, SKU and name are present because a product cannot be read without them.
        const Json bare = {{"id", "p-2"}, {"sku", "MM-1"}, {"name", "Mineral Mixture"}, {"selling_price", ""},
                           {"mrp", nullptr}, {"default_purchase_uom_id", nullptr}};

        const Product read = Product::fromSearchResult(hit(bare, nullptr));

        QVERIFY(!read.localNameTa);
        // An absent purchase unit becomes an empty string, while an absent tax profile becomes an
        // empty optional; callers have to test the two differently.
        QCOMPARE(read.defaultPurchaseUomId, QString());
        QVERIFY(!read.taxProfileId);
        QVERIFY(!read.mrp);
        QVERIFY(!read.sellingPrice);
        QVERIFY(!read.batchRequired);
        QVERIFY(!read.looseSaleAllowed);
        QVERIFY(!read.active);  // a product without "active" is inactive
        QCOMPARE(read.matchType, QString());
        // Here the match_type key is missing altogether, which must read the same as the null
        // above.
        QCOMPARE(Product::fromSearchResult(Json{{"product", bare}}).matchType, QString());
    }

    void productReadingFailures_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");  // JSON text; empty removes the key
        QTest::newRow("no id") << "id" << "";
        QTest::newRow("sku a number") << "sku" << "42";
        QTest::newRow("name null") << "name" << "null";
        // The value column is parsed as JSON, so 1650 arrives as a number, while the next row's
        // escaped quotes make it a string. Both are refused: the first for its type, the second
        // for its comma.
        QTest::newRow("price a number") << "mrp" << "1650";
        QTest::newRow("price with a grouping comma") << "selling_price" << "\"1,580.00\"";
        QTest::newRow("price with a blank") << "selling_price" << "\" 15\"";
        QTest::newRow("flag as text") << "active" << "\"true\"";
        QTest::newRow("flag as a number") << "batch_required" << "1";
        QTest::newRow("tamil name a number") << "local_name_ta" << "7";
    }

    void productReadingFailures()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        Json object = productObject("p-1", "CF-50", "Cattle Feed");
        if (value.isEmpty())
            object.erase(toStd(key));
        else
            object[toStd(key)] = Json::parse(toStd(value));

        QVERIFY_THROWS_EXCEPTION(ReadError, Product::fromSearchResult(hit(object)));
    }

    void hitReadingFailures()
    {
        // Three breaks in the hit around the product: no product key, a product that is an array,
        // and a match type that is a number. The last uses a valid product, so only the match type
        // can cause the error.
        QVERIFY_THROWS_EXCEPTION(ReadError, Product::fromSearchResult(Json{{"match_type", "NAME"}}));
        QVERIFY_THROWS_EXCEPTION(ReadError, Product::fromSearchResult(Json{{"product", Json::array()}}));
        QVERIFY_THROWS_EXCEPTION(ReadError, Product::fromSearchResult(hit(productObject("p", "s", "n"), 3)));
    }

    // Expected query strings are form-encoded: a blank becomes +, so a real + must be sent as %2B,
    // and é becomes its two UTF-8 bytes, %C3%A9. An empty query or a missing category leaves its
    // pair out, but a query of two blanks is not empty and is sent as q=++.
    void searchQueryPairs_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("category");  // "-" for none
        QTest::addColumn<QString>("sent");
        QTest::newRow("empty, no category") << "" << "-" << "limit=50";
        QTest::newRow("blank and accent") << "cattle é" << "-" << "q=cattle+%C3%A9&limit=50";
        QTest::newRow("blanks sent unchanged") << "  " << "-" << "q=++&limit=50";
        QTest::newRow("reserved characters") << "A&B+C=D/~x" << "-" << "q=A%26B%2BC%3DD%2F~x&limit=50";
        QTest::newRow("tamil") << "தீவனம்" << "-"
                               << "q=%E0%AE%A4%E0%AF%80%E0%AE%B5%E0%AE%A9%E0%AE%AE%E0%AF%8D&limit=50";
        QTest::newRow("with category") << "feed" << "cat poultry/1" << "q=feed&category_id=cat+poultry%2F1&limit=50";
        QTest::newRow("category only") << "" << "cat-1" << "category_id=cat-1&limit=50";
    }

    void searchQueryPairs()
    {
        QFETCH(QString, query);
        QFETCH(QString, category);
        QFETCH(QString, sent);
        m_server->on("GET", searchPath, FakeReply::ok(results(Json::array())));

        const ProductSearchResult found =
            m_online->search(query, category == "-" ? std::nullopt : std::optional<QString>(category));

        // The count is checked before first() is called, which needs a non-empty list; it also
        // shows that one search makes exactly one request.
        QCOMPARE(m_server->requests().size(), 1);
        QCOMPARE(m_server->requests().first().path, searchPath);
        QCOMPARE(m_server->requests().first().query, sent);
        QCOMPARE(m_server->requests().first().header("Authorization"), QByteArray("Bearer shop-access"));
        QVERIFY(found.results.empty());
        QVERIFY(!found.fromCache);
    }

    void searchWithNullResultsIsEmpty()
    {
        // Null is accepted as an empty list. A missing key or an object in the same place is an
        // error, as malformedReplyCachesNothing checks.
        m_server->on("GET", searchPath, FakeReply::ok(Json{{"results", nullptr}}));
        QVERIFY(m_online->search("x").results.empty());
    }

    void searchCachesEveryProductInOrder()
    {
        Json priced = productObject("p-1", "CF-50", "Cattle Feed 50 kg");
        priced["local_name_ta"] = "மாட்டுத் தீவனம்";
        priced["selling_price"] = "125.50";
        priced["mrp"] = "";
        Json inactive = productObject("p-2", "WB-40", "Wheat Bran 40 kg");
        // Without the key the product reads as inactive. It is still returned by the online
        // search, so two results are expected but only one row from the cache.
        inactive.erase("active");
        m_server->on("GET", searchPath, FakeReply::ok(results({hit(priced), hit(inactive, "SKU")})));

        const ProductSearchResult found = m_online->search("");

        QCOMPARE(found.results.size(), std::size_t(2));
        QCOMPARE(found.results[0].id, "p-1");
        QCOMPARE(found.results[1].id, "p-2");
        QCOMPARE(found.results[1].matchType, "SKU");
        // The cached row: the Part's keys in order, prices as plain text, flags as integers.
        const std::vector<Json> rows = cachedRows(*m_cache);
        QCOMPARE(rows.size(), std::size_t(1));  // the inactive product is never found offline
        // The row has no purchase unit or tax profile, so products read back from the cache come
        // without them. The empty mrp is stored as null, and 125.50 is written as 125.5.
        const Json expected = {{"id", "p-1"},          {"sku", "CF-50"},      {"name", "Cattle Feed 50 kg"},
                               {"local_name_ta", "மாட்டுத் தீவனம்"}, {"mrp", nullptr},
                               {"selling_price", "125.5"}, {"batch_required", 0}, {"loose_sale_allowed", 0},
                               {"active", 1}};
        // Comparing the dumped text also checks key order and value types: a flag stored as false
        // instead of 0 would fail here.
        QCOMPARE(QString::fromStdString(rows[0].dump()), QString::fromStdString(expected.dump()));
    }

    void productSeenAgainIsCachedOnceWithLatestValues()
    {
        Json first = productObject("p-1", "CF-50", "Cattle Feed 50 kg");
        // The same product comes twice in one reply and once more in a later one, so a row must be
        // replaced by id both within a search and between searches.
        m_server->on("GET", searchPath, FakeReply::ok(results({hit(first), hit(first)})));
        m_online->search("cattle");
        first["selling_price"] = "1499.5";
        first["name"] = "Cattle Feed Pellets 50 kg";
        m_server->on("GET", searchPath, FakeReply::ok(results(Json::array({hit(first)}))));
        m_online->search("pellets");

        const std::vector<Json> rows = cachedRows(*m_cache);
        QCOMPARE(rows.size(), std::size_t(1));
        QCOMPARE(rows[0].at("name").get<std::string>(), "Cattle Feed Pellets 50 kg");
        QCOMPARE(rows[0].at("selling_price").get<std::string>(), "1499.5");
    }

    void unreachableServerSearchesTheCache()
    {
        Json feed = productObject("p-1", "CF-50", "Cattle Feed 50 kg");
        Json mash = productObject("p-2", "PL-50", "Layer Mash 50 kg");
        mash["batch_required"] = true;
        mash["selling_price"] = nullptr;
        Json mineral = productObject("p-3", "LM-1", "Mineral Lick");
        // The online counter fills the cache that the offline counter below shares.
        m_server->on("GET", searchPath, FakeReply::ok(results({hit(feed), hit(mash), hit(mineral)})));
        m_online->search("");
        Counter offline(FakeApiServer::refusingBaseUrl(), *m_cache);

        // A category is ignored offline; the sku-prefix match comes first.
        const ProductSearchResult found = offline.search("L", QStringLiteral("cat-poultry"));

        QVERIFY(found.fromCache);
        QCOMPARE(found.results.size(), std::size_t(3));
        // Mineral Lick was stored last and its name sorts last, so only the SKU LM-1, which begins
        // with L, can put it first. The other two merely contain the letter.
        QCOMPARE(found.results[0].id, "p-3");
        QCOMPARE(found.results[1].id, "p-1");
        QCOMPARE(found.results[2].id, "p-2");
        for (const Product& cached : found.results) {
            QCOMPARE(cached.matchType, "CACHED");
            QCOMPARE(cached.defaultPurchaseUomId, QString());
            QVERIFY(!cached.taxProfileId);
            QVERIFY(cached.active);
        }
        // Prices are kept in the cache as text and must come back as equal decimals; a null price
        // must come back as no price, not as zero.
        QVERIFY(found.results[1].sellingPrice == dec("1580"));
        QVERIFY(found.results[1].mrp == dec("1650"));
        QVERIFY(!found.results[2].sellingPrice);
        QVERIFY(found.results[2].batchRequired);
        QVERIFY(!found.results[2].localNameTa);
    }

    // A reply cut off after its head is no reply: the counter searches its cache as offline.
    void cutOffReplyServesTheCache_data()
    {
        QTest::addColumn<bool>("thenClose");
        QTest::newRow("closed mid-body") << true;
        QTest::newRow("stalled mid-body") << false;
    }
    void cutOffReplyServesTheCache()
    {
        QFETCH(bool, thenClose);
        m_server->on("GET", searchPath, FakeReply::ok(results(Json::array({hit(productObject("p-1", "CF-50", "Cattle Feed"))}))));
        m_online->search("");
        // The server now sends a head and the start of a JSON body, then either closes the
        // connection or leaves it open.
        m_server->on("GET", searchPath,
                     FakeReply::cutOff(FakeReply::replyBytes(200, R"({"results":[{)", 100), thenClose));
        // When the connection stays open nothing but the timeout ends the request, so a short one
        // keeps the stalled row quick.
        m_online->api->setRequestTimeout(std::chrono::milliseconds(300));

        const ProductSearchResult found = m_online->search("cattle");
        QVERIFY(found.fromCache);
        QCOMPARE(found.results.size(), std::size_t(1));
        QCOMPARE(found.results[0].id, "p-1");
    }

    void unreachableServerWithEmptyCacheGivesNothing()
    {
        Counter offline(FakeApiServer::refusingBaseUrl(), *m_cache);
        const ProductSearchResult found = offline.search("feed");
        // An empty cache is a normal answer, not an error: the result is still marked as coming
        // from the cache, so a caller can tell it from an online search with no hits.
        QVERIFY(found.fromCache);
        QVERIFY(found.results.empty());
    }

    // The cache stands in only when no complete reply arrives. A server that answers with an error
    // status has been reached, so its error goes to the caller, even for a 503.
    void otherFailuresReachTheCallerWithoutFallback_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::newRow("server error") << 500 << "INTERNAL_ERROR";
        QTest::newRow("refused") << 403 << "FORBIDDEN";
        QTest::newRow("retryable service error") << 503 << "SERVICE_UNAVAILABLE";
    }

    void otherFailuresReachTheCallerWithoutFallback()
    {
        QFETCH(int, status);
        QFETCH(QString, code);
        // Puts a matching product in the cache first. Without it, a mistaken fallback would have
        // nothing to return and be harder to notice.
        m_server->on("GET", searchPath, FakeReply::ok(results(Json::array({hit(productObject("p-1", "CF-50", "Cattle"))}))));
        m_online->search("");
        m_server->on("GET", searchPath, FakeReply::error(status, code, "Try later", true));

        try {
            m_online->search("cattle");
            QFAIL("the search did not fail");
        } catch (const ApiError& error) {
            QCOMPARE(error.code(), code);
            QCOMPARE(error.statusCode(), status);
        }
    }

    // A search whose reply comes back after another shop signed in caches its products for
    // neither shop.
    void replyAfterAnotherShopSignedInIsNotCached()
    {
        // A held reply stays at the server until releaseHeld, which leaves time to change the
        // session while the search is waiting.
        FakeReply held = FakeReply::ok(results(Json::array({hit(productObject("p-1", "CF-50", "Cattle"))})));
        held.hold = true;
        m_server->once("GET", searchPath, held);
        m_online->sessions.begin(SessionTokens{QStringLiteral("tenant-a"), QStringLiteral("shop-access"), std::nullopt});
        // This store watches the same session holder as the client, so its rows follow whichever
        // shop is signed in. The fixture's own cache watches m_noShop and would not notice the
        // change.
        InMemoryLocalDatabase store(m_online->sessions);
        ProductRepository repository(*m_online->api, store);

        QCoro::Task<ProductSearchResult> search = repository.search(QStringLiteral("cattle"));
        // The request must have reached the server under tenant-a before the session changes;
        // otherwise the search could go out as tenant-b and the test would prove nothing.
        QVERIFY(m_server->waitForRequests(1));
        m_online->sessions.begin(SessionTokens{QStringLiteral("tenant-b"), QStringLiteral("shop-b"), std::nullopt});
        m_server->releaseHeld();
        // The caller still receives the product; it is only the caching that is skipped. The
        // checks below look under tenant-b and then, after signing in again, under tenant-a.
        QCOMPARE(runTask(std::move(search)).results.size(), std::size_t(1));

        QVERIFY(cachedRows(store, QStringLiteral("cattle")).empty());
        m_online->sessions.begin(SessionTokens{QStringLiteral("tenant-a"), QStringLiteral("shop-access"), std::nullopt});
        QVERIFY(cachedRows(store, QStringLiteral("cattle")).empty());
        // Answered while its shop is signed in, the same search is cached.
        m_server->on("GET", searchPath, FakeReply::ok(results(Json::array({hit(productObject("p-1", "CF-50", "Cattle"))}))));
        runTask(repository.search(QStringLiteral("cattle")));
        QCOMPARE(cachedRows(store, QStringLiteral("cattle")).size(), std::size_t(1));
    }

    void signedOutSearchFailsWithoutFallback()
    {
        m_server->on("GET", searchPath, FakeReply::ok(results(Json::array({hit(productObject("p-1", "CF-50", "Cattle"))}))));
        m_online->search("");
        m_online->sessions.end();

        QVERIFY_THROWS_EXCEPTION(ApiError, m_online->search("cattle"));
        // The one request is the search that filled the cache. The signed-out search fails before
        // anything is sent, and the matching cached product is not offered instead.
        QCOMPARE(m_server->requests().size(), 1);
    }

    void malformedReplyCachesNothing_data()
    {
        QTest::addColumn<QByteArray>("reply");
        // The first hit is valid and the second has a bad price, 12,5. Since nothing may be
        // cached, the whole reply has to be read before the first row is written.
        QTest::newRow("second hit broken")
            << QByteArray(R"({"results":[{"product":{"id":"p-1","sku":"A","name":"Feed","active":true}},)"
                          R"({"product":{"id":"p-2","sku":"B","name":"Bran","mrp":"12,5","active":true}}]})");
        QTest::newRow("results an object") << QByteArray(R"({"results":{"product":{}}})");
        QTest::newRow("hit not an object") << QByteArray(R"({"results":["p-1"]})");
        // A body that is not JSON reads as {}, so a missing list is no empty search.
        QTest::newRow("results missing") << QByteArray(R"({})");
        QTest::newRow("not JSON") << QByteArray("<html>Bad gateway</html>");
    }

    void malformedReplyCachesNothing()
    {
        QFETCH(QByteArray, reply);
        // The status is 200 in each row, so the failure comes from reading the body and must
        // surface as a ReadError, not as an ApiError or a search of the cache.
        m_server->on("GET", searchPath, FakeReply::raw(200, reply, "application/json"));

        QVERIFY_THROWS_EXCEPTION(ReadError, m_online->search(""));
        QVERIFY(cachedRows(*m_cache).empty());
    }

    void addingTheSameProductGrowsOneLine()
    {
        CartModel cart;
        QSignalSpy changed(&cart, &CartModel::changed);
        QVERIFY(cart.isEmpty());

        cart.addProduct(product("p-1", "First name"));
        cart.addProduct(product("p-2"));
        cart.addProduct(product("p-1", "Renamed later"));
        cart.addProduct(product("p-1"));

        // Each add signals once, whether it starts a line or grows one. Three adds of p-1 give
        // quantity 3, and the line keeps its first position and the product data from the first
        // add.
        QCOMPARE(changed.count(), 4);
        const CartLines lines = cart.lines();
        QCOMPARE(lines.size(), std::size_t(2));
        QCOMPARE(lines[0]->product.id, "p-1");
        QCOMPARE(lines[0]->product.name, "First name");
        QVERIFY(lines[0]->quantity == Decimal(3));
        QCOMPARE(lines[1]->product.id, "p-2");
        QVERIFY(lines[1]->quantity == Decimal(1));
    }

    void updateQuantity_data()
    {
        QTest::addColumn<QString>("productId");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<int>("notifications");
        QTest::addColumn<QStringList>("lines");  // "id=quantity" in order
        QTest::newRow("sets a fraction") << "p-2" << "2.5" << 1 << QStringList{"p-1=2", "p-2=2.5"};
        QTest::newRow("zero removes") << "p-1" << "0" << 1 << QStringList{"p-2=1"};
        QTest::newRow("negative removes") << "p-2" << "-1" << 1 << QStringList{"p-1=2"};
        // Updating a product that is not in the cart changes nothing and sends no signal, whereas
        // removing an unknown line does send one.
        QTest::newRow("unknown product") << "p-9" << "4" << 0 << QStringList{"p-1=2", "p-2=1"};
    }

    void updateQuantity()
    {
        QFETCH(QString, productId);
        QFETCH(QString, quantity);
        QFETCH(int, notifications);
        QFETCH(QStringList, lines);
        CartModel cart;
        cart.addProduct(product("p-1"));
        cart.addProduct(product("p-1"));
        cart.addProduct(product("p-2"));
        // Created after the cart is filled, so the three adds are not counted.
        QSignalSpy changed(&cart, &CartModel::changed);

        cart.updateQuantity(productId, dec(qPrintable(quantity)));

        QCOMPARE(changed.count(), notifications);
        QStringList shown;
        for (const auto& line : cart.lines())
            shown.append(line->product.id + "=" + line->quantity.toPlainString());
        QCOMPARE(shown, lines);
    }

    // Removal and clearing signal even when they change nothing. The count goes to 1 for the
    // unknown p-9, 2 for p-1, and 4 after two clears, the second on an empty cart.
    void removeAndClearAlwaysNotify()
    {
        CartModel cart;
        cart.addProduct(product("p-1"));
        cart.addProduct(product("p-2"));
        QSignalSpy changed(&cart, &CartModel::changed);

        cart.removeLine("p-9");
        QCOMPARE(changed.count(), 1);
        QCOMPARE(cart.lines().size(), std::size_t(2));
        cart.removeLine("p-1");
        QCOMPARE(changed.count(), 2);
        QCOMPARE(cart.lines().front()->product.id, "p-2");
        cart.clear();
        cart.clear();
        QCOMPARE(changed.count(), 4);
        QVERIFY(cart.isEmpty());
    }

    // While a sale of the cart is under way every change is refused: nothing changes, nobody is
    // told; once the hold ends the cart takes changes again.
    void frozenCartRefusesEveryChange_data()
    {
        // Each change is applied twice, first frozen and then free, so it must really alter a cart
        // of p-1=2 and p-2=1; a change without effect would fail the last check.
        QTest::addColumn<CartChange>("change");
        QTest::newRow("add a product in the cart") << CartChange([](CartModel& c) { c.addProduct(product("p-1")); });
        QTest::newRow("add another product") << CartChange([](CartModel& c) { c.addProduct(product("p-3")); });
        QTest::newRow("change a quantity") << CartChange([](CartModel& c) { c.updateQuantity("p-1", dec("5")); });
        QTest::newRow("quantity to zero") << CartChange([](CartModel& c) { c.updateQuantity("p-2", dec("0")); });
        QTest::newRow("remove a line") << CartChange([](CartModel& c) { c.removeLine("p-1"); });
        QTest::newRow("clear") << CartChange([](CartModel& c) { c.clear(); });
    }
    void frozenCartRefusesEveryChange()
    {
        QFETCH(CartChange, change);
        CartModel cart;
        cart.addProduct(product("p-1"));
        cart.addProduct(product("p-1"));
        cart.addProduct(product("p-2"));
        const auto shown = [&cart] {
            QStringList lines;
            for (const auto& line : cart.lines())
                lines.append(line->product.id + "=" + line->quantity.toPlainString());
            return lines;
        };
        {
            // The hold lasts as long as this object, so the inner block's end is what unfreezes
            // the cart. While it lives, a second freeze yields no hold, so two sales cannot claim
            // the cart at once.
            std::optional<CartHold> hold = cart.freeze();
            QVERIFY(hold && cart.isFrozen());
            QVERIFY(!cart.freeze());
            QSignalSpy changed(&cart, &CartModel::changed);
            change(cart);
            QCOMPARE(changed.count(), 0);
            QCOMPARE(shown(), QStringList({"p-1=2", "p-2=1"}));
        }
        QVERIFY(!cart.isFrozen());
        QSignalSpy changed(&cart, &CartModel::changed);
        // The same change now goes through with one signal, which shows that the refusal came from
        // the hold and not from the change itself.
        change(cart);
        QCOMPARE(changed.count(), 1);
        QVERIFY(shown() != QStringList({"p-1=2", "p-2=1"}));
    }

    void linesAreASnapshotOfSharedLines()
    {
        CartModel cart;
        cart.addProduct(product("p-1"));
        // The list is a copy, but its entries are shared with the cart. The later add does not
        // lengthen it, while the new quantity 4.25 shows through it. Code that needs fixed
        // quantities cannot rely on a snapshot alone.
        const CartLines before = cart.lines();

        cart.addProduct(product("p-2"));
        cart.updateQuantity("p-1", dec("4.25"));

        QCOMPARE(before.size(), std::size_t(1));
        QVERIFY(before[0]->quantity == dec("4.25"));
        cart.removeLine("p-1");
        // The removed line stays readable through the old snapshot.
        QCOMPARE(before[0]->product.id, "p-1");
        QCOMPARE(cart.lines().size(), std::size_t(1));
    }
};

// Runs the tests under a QCoreApplication, which gives the network code its event loop without
// needing a display. The .moc include that follows is needed because a Q_OBJECT class is defined
// in a .cpp file.
QTEST_GUILESS_MAIN(PosCoreTest)
#include "test_pos_core.moc"
