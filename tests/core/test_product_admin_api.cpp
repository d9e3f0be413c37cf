/*
 * Drives ProductAdminApi against a fake HTTP server and checks both directions: the exact requests
 * it sends and the values or failures it makes of the replies. A test first registers a canned
 * reply for each method and path on m_server, then runs the coroutine to its end with runTask, and
 * last looks at the result or at the requests the server recorded in order of arrival. The small
 * Json builders at the top supply well-formed replies, which single tests damage or thin out.
 * Expected bodies are compared as whole strings, so key order, number forms and left-out keys all
 * count.
 */
#include "core/api/api_error.h"
#include "core/json/read_error.h"
#include "logged_in_api_test.h"
#include "run_task.h"
#include "shared/catalogue/product_admin_api.h"

#include <QRegularExpression>
#include <QtTest>

#include <functional>
#include <memory>

using namespace trovel;
using namespace trovel::test;

// The macro specialises a template of Qt, so it stands at global scope, ahead of the table
// function that names the type in addColumn and the test that fetches it back.
Q_DECLARE_METATYPE(std::function<void(trovel::Json&)>)
Q_DECLARE_METATYPE(std::function<QCoro::Task<>(trovel::ProductAdminApi&)>)

namespace {

using Edit = std::function<void(Json&)>;

const QString productsPath = QStringLiteral("/api/v1/products");

// Takes the value without a check, so callers pass only texts that parse. Comparing through
// Decimal ignores the written form: "45.5" equals a reply's "45.50".
Decimal dec(const char* text)
{
    return Decimal::parse(std::string_view(text)).value();
}

// Decodes the recorded bytes as UTF-8, so that Tamil names can be compared with ordinary string
// literals. The text is not parsed, so a changed key order or an added blank shows up as a
// difference.
QString sentBody(const RecordedRequest& request)
{
    return QString::fromUtf8(request.body);
}

// Accepts lower-case hex only. The third group must start with 4, the version, and the fourth with
// 8, 9, a or b, the variant. The anchors refuse extra text around the id, and an empty header
// value does not match either.
bool isUuidV4(const QByteArray& text)
{
    static const QRegularExpression shape(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    return shape.match(QString::fromLatin1(text)).hasMatch();
}

// The product reply with every field set.
Json fullProduct(const char* id = "p-1")
{
    // Several numbers are in a form that differs from the one written back: "25.000" goes out as
    // "25", "1e2" as "100", "12.345" as "12.35". The flags active and stock_alert_enabled are
    // false, the opposite of what a reader fills in when they are missing, so a reader that
    // ignored them would be noticed.
    return {{"id", id},
            {"sku", "CF-50"},
            {"name", "Cattle Feed 50 kg"},
            {"local_name_ta", "மாட்டுத் தீவனம்"},
            {"category_id", "cat-1"},
            {"brand_id", "brand-1"},
            {"default_sale_uom_id", "uom-bag"},
            {"default_purchase_uom_id", "uom-bag"},
            {"base_inventory_uom_id", "uom-kg"},
            {"hsn_code", "23099010"},
            {"tax_profile_id", "tax-5"},
            {"pack_size", "25.000"},
            {"standard_weight_kg", "50"},
            {"mrp", "12.345"},
            {"selling_price", "1580.00"},
            {"reorder_level", "20"},
            {"reorder_target", "1e2"},
            {"min_price_floor", "-1.005"},
            {"batch_required", true},
            {"expiry_required", false},
            {"loose_sale_allowed", true},
            {"scale_required", false},
            {"product_type", "SUPPLEMENT"},
            {"active", false},
            {"stock_alert_enabled", false},
            {"barcodes", {"8901", "8902"}},
            {"aliases", {"maatu"}}};
}

// Only what a product reply must carry.
Json minimalProduct()
{
    // Dropping a key from here can turn a readable reply into a ReadError, as the "sale unit
    // missing" row shows for default_sale_uom_id. What is absent here is filled in by the reader
    // or left unset.
    return {{"id", "p-2"},
            {"sku", "MM-1"},
            {"name", "Mineral Mix"},
            {"default_sale_uom_id", "uom-pack"},
            {"default_purchase_uom_id", "uom-pack"},
            {"base_inventory_uom_id", "uom-pack"}};
}

Json taxProfile()
{
    // The four rates add up to 9 + 9 + 0 + 0.5 = 18.5. The two equal rates are written
    // differently, "9" and "9.00", and both must be sent back as "9".
    return {{"id", "tax-18"},   {"code", "GST18"},     {"description", "18% slab"}, {"supply_type", "INTRA_STATE"},
            {"cgst_rate", "9"}, {"sgst_rate", "9.00"}, {"igst_rate", "0"},          {"cess_rate", "0.5"},
            {"price_inclusive", true}, {"active", true}};
}

}  // namespace

// QtTest runs the private slots as tests and feeds a slot from the one of the same name ending in
// _data. The server and the logged-in api come from the base class. products() builds a new
// ProductAdminApi on each call; used inside a runTask expression, that temporary lives until the
// whole expression is done, so the coroutine never outlasts it.
class ProductAdminApiTest : public LoggedInApiTest {
    Q_OBJECT

    ProductAdminApi products() { return ProductAdminApi(*m_fixture->api); }

private Q_SLOTS:
    // An empty search text drops the q parameter altogether instead of sending "q=". When present,
    // q comes first, followed by active, limit and offset.
    void listAsksOnePageWithTheEncodedQuery_data()
    {
        QTest::addColumn<bool>("active");
        QTest::addColumn<QString>("q");
        QTest::addColumn<QString>("query");
        QTest::newRow("active, no text") << true << "" << "active=true&limit=50&offset=0";
        QTest::newRow("words") << false << "cattle feed" << "q=cattle+feed&active=false&limit=50&offset=0";
        // Unescaped, the & would end the parameter and the + would be read as a blank. So
        // "A&B+C=1" becomes A%26B%2BC%3D1, while a real blank, as in the row above, becomes a plus
        // sign.
        QTest::newRow("reserved characters") << true << "A&B+C=1" << "q=A%26B%2BC%3D1&active=true&limit=50&offset=0";
        QTest::newRow("Tamil") << true << QStringLiteral("பால்")
                               << "q=%E0%AE%AA%E0%AE%BE%E0%AE%B2%E0%AF%8D&active=true&limit=50&offset=0";
    }

    // Compares the target as it was sent, still encoded, because decoding it first would hide a
    // wrong escape. The empty product list is there only so that list() can finish.
    void listAsksOnePageWithTheEncodedQuery()
    {
        QFETCH(bool, active);
        QFETCH(QString, q);
        QFETCH(QString, query);
        m_server->on("GET", productsPath, FakeReply::ok({{"products", Json::array()}, {"total", 0}}));
        runTask(products().list(active, q));
        QCOMPARE(m_server->requests().first().target(), productsPath + "?" + query);
    }

    // The first row leaves active out and has an empty price: it must read as active with no
    // price, not as a price of zero. The second row sets both, so the defaults cannot be
    // overriding real values.
    void listReadsRowsWithTheirDefaults()
    {
        m_server->on("GET", productsPath,
                     FakeReply::ok({{"products",
                                     {{{"id", "p-1"}, {"sku", "A"}, {"name", "Bran"}, {"selling_price", ""}},
                                      {{"id", "p-2"}, {"sku", "B"}, {"name", "Cake"}, {"selling_price", "45.50"},
                                       {"active", false}}}}}));
        const ProductPage page = runTask(products().list(true, {}));
        // The reply carries no total, which reads as 0 and is not replaced by the number of rows,
        // here 2.
        QCOMPARE(page.total, 0);
        QCOMPARE(page.products.size(), std::size_t(2));
        QVERIFY(page.products[0].active);
        QVERIFY(!page.products[0].sellingPrice);
        QVERIFY(!page.products[1].active);
        QVERIFY(page.products[1].sellingPrice == dec("45.5"));
    }

    // Each row spoils one thing in a reply that is otherwise readable, so a failure can only come
    // from that edit. The path column also decides which call the test makes: the list path means
    // list(), the path ending in /p-1 means getDetail().
    void unreadableRepliesAreReadingFailures_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("reply");
        Json list{{"products", {{{"id", "p-1"}, {"sku", "A"}, {"name", "Bran"}}}}, {"total", 137}};
        // Edits a copy, so one row's damage does not leak into the next. The result is dumped to
        // bytes at once, so the table keeps nothing that refers to the local list captured here.
        const auto listWith = [&list](const Edit& edit) {
            Json edited = list;
            edit(edited);
            return QByteArray::fromStdString(edited.dump());
        };
        const auto productWith = [](const Edit& edit) {
            Json edited = fullProduct();
            edit(edited);
            return QByteArray::fromStdString(edited.dump());
        };
        // The value is dumped as 3.0, a floating-point number in JSON, and is refused as a count
        // although it is whole. A missing total, by contrast, is accepted.
        QTest::newRow("total 3.0") << productsPath << listWith([](Json& r) { r["total"] = 3.0; });
        QTest::newRow("active as text") << productsPath << listWith([](Json& r) { r["products"][0]["active"] = "true"; });
        // Prices travel as strings; a JSON number is refused, not converted.
        QTest::newRow("price a number") << productsPath
                                        << listWith([](Json& r) { r["products"][0]["selling_price"] = 12.5; });
        QTest::newRow("products missing") << productsPath << listWith([](Json& r) { r.erase("products"); });
        const QString detail = productsPath + "/p-1";
        // One wrong element fails the whole reply; the good barcode beside it is not kept.
        QTest::newRow("barcode a number") << detail << productWith([](Json& r) { r["barcodes"] = {"8901", 8902}; });
        // The double braces matter: a list holding one pair that starts with a string becomes the
        // object {"a":"b"}, where single braces would give an array of two strings, which is a
        // valid alias list.
        QTest::newRow("aliases an object") << detail << productWith([](Json& r) { r["aliases"] = {{"a", "b"}}; });
        // A decimal text with a thousands separator does not parse, and it must fail instead of
        // reading as unset like an empty text does.
        QTest::newRow("mrp grouped") << detail << productWith([](Json& r) { r["mrp"] = "1,200.00"; });
        QTest::newRow("category a number") << detail << productWith([](Json& r) { r["category_id"] = 7; });
        QTest::newRow("flag as text") << detail << productWith([](Json& r) { r["batch_required"] = "yes"; });
        QTest::newRow("type a number") << detail << productWith([](Json& r) { r["product_type"] = 1; });
        QTest::newRow("sale unit missing") << detail << productWith([](Json& r) { r.erase("default_sale_uom_id"); });
    }

    // The reply has status 200 and the JSON content type, so the request itself succeeds and the
    // failure arises while the body is being read. That is why ReadError is expected here and not
    // ApiError.
    void unreadableRepliesAreReadingFailures()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, reply);
        m_server->on("GET", path, FakeReply::raw(200, reply, "application/json"));
        const auto read = [&] {
            if (path == productsPath)
                runTask(products().list(true, {}));
            else
                runTask(products().getDetail("p-1"));
        };
        QVERIFY_THROWS_EXCEPTION(ReadError, read());
    }

    // Reads three replies: one with all fields set, one with nulls, empty texts and missing keys
    // mixed, and one with an empty product type.
    void detailReadsEveryFieldAndItsDefaults()
    {
        m_server->on("GET", productsPath + "/p-1", FakeReply::ok(fullProduct()));
        const ProductDetail full = runTask(products().getDetail("p-1"));
        QCOMPARE(full.localNameTa, std::optional<QString>(QStringLiteral("மாட்டுத் தீவனம்")));
        QCOMPARE(full.baseInventoryUomId, "uom-kg");
        QVERIFY(full.reorderTarget == dec("100"));
        QCOMPARE(full.productType, "SUPPLEMENT");
        QVERIFY(!full.active);
        QVERIFY(!full.stockAlertEnabled);
        QCOMPARE(full.barcodes, (QStringList{"8901", "8902"}));

        // Null, an empty text and a missing key all have to lead to an unset optional: brand_id is
        // null, hsn_code and mrp are empty, local_name_ta is absent. A null product_type falls
        // back to "FEED".
        Json sparse = minimalProduct();
        sparse["product_type"] = nullptr;
        sparse["hsn_code"] = "";
        sparse["mrp"] = "";
        sparse["brand_id"] = nullptr;
        m_server->on("GET", productsPath + "/p-2", FakeReply::ok(sparse));
        const ProductDetail read = runTask(products().getDetail("p-2"));
        QCOMPARE(read.productType, "FEED");
        QVERIFY(!read.hsnCode && !read.mrp && !read.brandId && !read.localNameTa);
        QVERIFY(!read.batchRequired && !read.expiryRequired && !read.looseSaleAllowed && !read.scaleRequired);
        QVERIFY(read.active);
        QVERIFY(read.stockAlertEnabled);
        QVERIFY(read.barcodes.isEmpty() && read.aliases.isEmpty());

        // An empty type is kept as it is; only null or a missing key gives "FEED". The check
        // relies on the second registration for the same path replacing the first.
        sparse["product_type"] = "";
        m_server->on("GET", productsPath + "/p-2", FakeReply::ok(sparse));
        QCOMPARE(runTask(products().getDetail("p-2")).productType, QString(""));
    }

    // Reads a product and writes it again. Prices go out with two decimals, halves rounded away
    // from zero: 12.345 becomes "12.35", -1.005 becomes "-1.01", and "1580.00" keeps its zeros.
    // Quantities go out plain, "25.000" as "25" and "1e2" as "100". The keys id and active are not
    // part of the body.
    void bodiesKeepTheTableOrderAndTheirForms()
    {
        const ProductDetail full = ProductDetail::fromJson(fullProduct());
        QCOMPARE(QString::fromStdString(full.toJson().dump()),
                 QStringLiteral(
                     R"({"sku":"CF-50","name":"Cattle Feed 50 kg","local_name_ta":"மாட்டுத் தீவனம்","category_id":"cat-1",)"
                     R"("brand_id":"brand-1","default_sale_uom_id":"uom-bag","default_purchase_uom_id":"uom-bag",)"
                     R"("base_inventory_uom_id":"uom-kg","hsn_code":"23099010","tax_profile_id":"tax-5",)"
                     R"("pack_size":"25","standard_weight_kg":"50","mrp":"12.35","selling_price":"1580.00",)"
                     R"("reorder_level":"20","reorder_target":"100","min_price_floor":"-1.01","batch_required":true,)"
                     R"("expiry_required":false,"loose_sale_allowed":true,"scale_required":false,)"
                     R"("product_type":"SUPPLEMENT","stock_alert_enabled":false,"barcodes":["8901","8902"],)"
                     R"("aliases":["maatu"]})"));

        // Unset fields are left out, never null; flags, type and lists always go.
        const ProductDetail sparse = ProductDetail::fromJson(minimalProduct());
        QCOMPARE(QString::fromStdString(sparse.toJson().dump()),
                 QStringLiteral(R"({"sku":"MM-1","name":"Mineral Mix","default_sale_uom_id":"uom-pack",)"
                                R"("default_purchase_uom_id":"uom-pack","base_inventory_uom_id":"uom-pack",)"
                                R"("batch_required":false,"expiry_required":false,"loose_sale_allowed":false,)"
                                R"("scale_required":false,"product_type":"FEED","stock_alert_enabled":true,)"
                                R"("barcodes":[],"aliases":[]})"));
    }

    // The POST reply holds nothing but the id, so the returned product can only come from the GET
    // that follows. The slash in "p/9" has to be sent as %2F, or it would split the path into one
    // more segment.
    void createPostsWithItsKeyThenReadsTheNewId()
    {
        m_server->on("POST", productsPath, FakeReply::json(201, {{"id", "p/9"}}));
        m_server->on("GET", productsPath + "/p%2F9", FakeReply::ok(fullProduct("p/9")));
        ProductDetail draft = ProductDetail::fromJson(fullProduct());
        // This id must reach neither the body nor the read that follows, which uses the id from
        // the server's answer.
        draft.id = "ignored";

        const ProductDetail created = runTask(products().create(draft, "key-1"));

        QCOMPARE(created.id, "p/9");
        QCOMPARE(m_server->requests().size(), 2);
        const RecordedRequest& post = m_server->requests().at(0);
        QCOMPARE(post.header("Idempotency-Key"), QByteArray("key-1"));
        QCOMPARE(sentBody(post), QString::fromStdString(draft.toJson().dump()));
        QVERIFY(!post.json().contains("id") && !post.json().contains("active"));
        QCOMPARE(m_server->requests().at(1).method, "GET");
    }

    // The PUT is answered with an id alone, and the record is then read back from the same path.
    // The product's own id, "p-2" here, is not used: the path takes the id given as the first
    // argument.
    void updatePutsThenReadsBack()
    {
        m_server->on("PUT", productsPath + "/p-1", FakeReply::ok({{"id", "p-1"}}));
        m_server->on("GET", productsPath + "/p-1", FakeReply::ok(fullProduct()));
        runTask(products().update("p-1", ProductDetail::fromJson(minimalProduct())));
        QCOMPARE(m_server->requests().at(0).method, "PUT");
        QVERIFY(!m_server->requests().at(0).json().contains("id"));
        QCOMPARE(m_server->requests().at(1).target(), productsPath + "/p-1");
    }

    // Switching one flag takes three steps: read the record, PUT all of it with the flag changed,
    // read it again. The fixture has the flag off, so turning it on makes a visible change, and
    // the body must otherwise equal what toJson writes for the record just read.
    void stockAlertRewritesTheWholeRecordAsRead()
    {
        m_server->on("GET", productsPath + "/p-1", FakeReply::ok(fullProduct()));
        m_server->on("PUT", productsPath + "/p-1", FakeReply::ok({{"id", "p-1"}}));

        runTask(products().setStockAlertEnabled("p-1", true));

        QStringList steps;
        for (const RecordedRequest& request : m_server->requests())
            steps << request.method;
        QCOMPARE(steps, (QStringList{"GET", "PUT", "GET"}));
        const ProductDetail expected = ProductDetail::fromJson(fullProduct()).copyWith(true);
        QCOMPARE(sentBody(m_server->requests().at(1)), QString::fromStdString(expected.toJson().dump()));

        // The write on its own stops before the final read.
        m_server->clearRequests();
        // The replies registered above still serve this call. Without the clearing, the three
        // earlier requests would be counted too, giving 5 instead of 2.
        runTask(products().putStockAlertEnabled("p-1", false));
        QCOMPARE(m_server->requests().size(), 2);
    }

    // A blank in an id becomes %20 in the path, unlike the plus sign used for a blank in the list
    // query.
    void statusChangesCarryAKeyOfTheirOwn_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<std::function<QCoro::Task<>(ProductAdminApi&)>>("change");
        using Change = std::function<QCoro::Task<>(ProductAdminApi&)>;
        // The lambda is wrapped in Change because the type streamed into a table must match the
        // column's declared type; a bare lambda has a type of its own.
        QTest::newRow("product") << "/api/v1/products/p%201/status"
                                 << Change([](ProductAdminApi& api) { return api.setActive("p 1", false); });
        QTest::newRow("category") << "/api/v1/categories/c-1/status"
                                  << Change([](ProductAdminApi& api) { return api.setCategoryActive("c-1", false); });
        QTest::newRow("brand") << "/api/v1/brands/b-1/status"
                               << Change([](ProductAdminApi& api) { return api.setBrandActive("b-1", false); });
        QTest::newRow("tax profile") << "/api/v1/tax-profiles/t-1/status"
                                     << Change([](ProductAdminApi& api) { return api.setTaxProfileActive("t-1", false); });
    }

    // These calls take no key from their caller, unlike create(). Running the same change twice
    // must give two different keys, since a repeated key would mark the second call as a retry of
    // the first.
    void statusChangesCarryAKeyOfTheirOwn()
    {
        QFETCH(QString, path);
        QFETCH(std::function<QCoro::Task<>(ProductAdminApi&)>, change);
        m_server->on("POST", path, FakeReply::ok({{"ok", true}}));
        // Held in a variable because the change functions take a non-const reference, which cannot
        // bind to the temporary that products() returns.
        ProductAdminApi api = products();
        runTask(change(api));
        runTask(change(api));
        const RecordedRequest& first = m_server->requests().at(0);
        QCOMPARE(sentBody(first), R"({"active":false})");
        QVERIFY(isUuidV4(first.header("Idempotency-Key")));
        QVERIFY(first.header("Idempotency-Key") != m_server->requests().at(1).header("Idempotency-Key"));
    }

    // Each list forms its label differently: units as name and code in brackets, tax profiles as
    // code, dash and description, brands as the bare name.
    void optionListsBuildTheirLabels()
    {
        m_server->on("GET", "/api/v1/uoms",
                     FakeReply::ok({{"uoms", {{{"id", "u-1"}, {"name", "Kilogram"}, {"code", "KG"}}}}}));
        m_server->on("GET", "/api/v1/tax-profiles",
                     FakeReply::ok({{"tax_profiles", {{{"id", "t-1"}, {"code", "GST18"}, {"description", "18% slab"}}}}}));
        m_server->on("GET", "/api/v1/brands", FakeReply::ok({{"brands", {{{"id", "b-1"}, {"name", "Kaveri"}}}}}));
        QCOMPARE(runTask(products().listUoms()), (std::vector<MasterDataOption>{{"u-1", "Kilogram (KG)"}}));
        QCOMPARE(runTask(products().listTaxProfiles()),
                 (std::vector<MasterDataOption>{{"t-1", QStringLiteral("GST18 \u2014 18% slab")}}));
        QCOMPARE(runTask(products().listBrands()), (std::vector<MasterDataOption>{{"b-1", "Kaveri"}}));

        // An empty object is not taken for an empty list, so a reply of the wrong shape cannot
        // pass as "no brands".
        m_server->on("GET", "/api/v1/brands", FakeReply::ok({{"brands", Json::object()}}));
        QVERIFY_THROWS_EXCEPTION(ReadError, runTask(products().listBrands()));
    }

    // A null QString and std::nullopt both leave local_name out of the body, instead of sending it
    // as null or as an empty text. The category id is escaped in the path, "c/1" as c%2F1.
    void namedEntriesSendTheLocalNameOnlyWhenGiven()
    {
        m_server->on("POST", "/api/v1/brands", FakeReply::json(201, {{"id", "b-9"}, {"name", "Kaveri"}}));
        m_server->on("PUT", "/api/v1/categories/c%2F1", FakeReply::ok({{"id", "c/1"}}));

        QCOMPARE(runTask(products().createBrand("Kaveri", QString(), "key-b")), (MasterDataOption{"b-9", "Kaveri"}));
        runTask(products().createBrand("Kaveri", QStringLiteral("காவேரி"), "key-c"));
        runTask(products().updateCategory("c/1", "Oil Cakes", std::nullopt));

        const QList<RecordedRequest>& sent = m_server->requests();
        QCOMPARE(sentBody(sent[0]), R"({"name":"Kaveri"})");
        QCOMPARE(sent[0].header("Idempotency-Key"), QByteArray("key-b"));
        QCOMPARE(sentBody(sent[1]), QStringLiteral(R"({"name":"Kaveri","local_name":"காவேரி"})"));
        QCOMPARE(sentBody(sent[2]), R"({"name":"Oil Cakes"})");
    }

    // These lists are stricter than the product list: a brand without active is a ReadError, while
    // a product row without it counts as active. An empty local_name still reads as unset.
    void administrationListsReadEveryEntry()
    {
        m_server->on("GET", "/api/v1/categories/all",
                     FakeReply::ok({{"categories",
                                     {{{"id", "c-1"}, {"name", "Oil Cakes"}, {"local_name", ""}, {"active", false}},
                                      {{"id", "c-2"}, {"name", "Bran"}, {"local_name", "தவிடு"}, {"active", true}}}}}));
        const std::vector<CategoryDetail> all = runTask(products().listAllCategories());
        QCOMPARE(all.size(), std::size_t(2));
        QVERIFY(!all[0].localName && !all[0].active);
        QCOMPARE(all[1].localName, std::optional<QString>(QStringLiteral("தவிடு")));

        m_server->on("GET", "/api/v1/brands/all", FakeReply::ok({{"brands", {{{"id", "b-1"}, {"name", "Kaveri"}}}}}));
        QVERIFY_THROWS_EXCEPTION(ReadError, runTask(products().listAllBrands()));
    }

    // Rates are sent without trailing zeros, so "9.00" goes out as "9", and the body leaves out id
    // and active.
    void taxProfilesTravelPlainAndAddUp()
    {
        TaxProfileDetail profile = TaxProfileDetail::fromJson(taxProfile());
        QCOMPARE(QString::fromStdString(profile.toJson().dump()),
                 R"({"code":"GST18","description":"18% slab","supply_type":"INTRA_STATE","cgst_rate":"9",)"
                 R"("sgst_rate":"9","igst_rate":"0","cess_rate":"0.5","price_inclusive":true})");
        QVERIFY(profile.totalRate() == dec("18.5"));
        // The total must follow the changed fields and not the rates first read: 2.5 + 2.5 + 0 + 0
        // = 5.
        profile.cgstRate = dec("2.5");
        profile.sgstRate = dec("2.5");
        profile.cessRate = Decimal();
        QVERIFY(profile.totalRate() == dec("5"));

        // The created profile is read straight from the POST reply; no GET is registered for it.
        m_server->on("POST", "/api/v1/tax-profiles", FakeReply::json(201, taxProfile()));
        QCOMPARE(runTask(products().createTaxProfile(profile, "key-t")).id, "tax-18");
        QCOMPARE(m_server->requests().last().header("Idempotency-Key"), QByteArray("key-t"));

        // A missing rate is a reading failure and not a rate of zero, even when the server has
        // answered 201.
        Json partial = taxProfile();
        partial.erase("cess_rate");
        m_server->on("POST", "/api/v1/tax-profiles", FakeReply::json(201, partial));
        QVERIFY_THROWS_EXCEPTION(ReadError, runTask(products().createTaxProfile(profile, "key-t")));
    }

    // An error from the server keeps its code and message on the way through updateTaxProfile.
    void requestFailuresPassUnchanged()
    {
        m_server->on("PUT", "/api/v1/tax-profiles/t-1", FakeReply::error(409, "CONFLICT", "Code in use"));
        // Caught by hand because QVERIFY_THROWS_EXCEPTION checks the type alone, and here the
        // contents matter. QFAIL covers the case where nothing is thrown, which would otherwise
        // pass unnoticed.
        try {
            runTask(products().updateTaxProfile("t-1", TaxProfileDetail::fromJson(taxProfile())));
            QFAIL("no failure");
        } catch (const ApiError& error) {
            QCOMPARE(error.code(), "CONFLICT");
            QCOMPARE(error.message(), "Code in use");
        }
    }
};

// Runs on a QCoreApplication, so no display is needed. The moc include has to follow the class,
// because the generated code refers to it.
QTEST_GUILESS_MAIN(ProductAdminApiTest)
#include "test_product_admin_api.moc"
