/*
 * Tests the local stores that hold a shop's unsent sales, product cache and cached texts, in three
 * Qt test classes run one after another by main. The contract class runs each of its tests once on
 * the in-memory store and once on the SQLite store, so the two have to answer alike; the last
 * class covers what needs a real file, such as reopening, refused writes, damage and recovery.
 * Tests call the store's asynchronous operations through runTask, which hands back the result or
 * lets the error through. StoreFixture supplies a temporary folder and a session holder, and the
 * store follows the tenant signed in there at the time of a call. The helpers before the fixture
 * build rows, order them, and read or change files behind the store's back.
 */
#include "built_path.h"
#include "core/local/in_memory_local_database.h"
#include "core/local/sqlite_local_database.h"
#include "core/session/session_holder.h"
#include "run_task.h"
#include "store_file_pages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <algorithm>
#include <map>
#include <stdexcept>


using namespace trovel;
using namespace trovel::test;

namespace {

// A product cache row as the product repository writes it.
Json product(const std::string& id, const std::string& sku, const std::string& name, Json localName = nullptr,
             Json active = 1)
{
    // The price is text, a missing price is null and the flags are numbers. "active" can be given
    // as any JSON value, because the search test needs rows whose flag is false, text or a
    // fraction.
    return {{"id", id},          {"sku", sku},           {"name", name},
            {"local_name_ta", localName}, {"mrp", "120.5"}, {"selling_price", nullptr},
            {"batch_required", 0},        {"loose_sale_allowed", 1}, {"active", active}};
}

// Throws if a row lacks the key or holds something other than text there, so a malformed row ends
// the test instead of passing as an empty string.
QStringList values(const std::vector<Json>& rows, const char* key)
{
    QStringList texts;
    for (const Json& row : rows)
        texts.append(fromStd(row.at(key).get<std::string>()));
    return texts;
}

QStringList ids(const std::vector<Json>& rows) { return values(rows, "id"); }
QStringList outboxIds(const std::vector<Json>& rows) { return values(rows, "client_transaction_id"); }

// Orders by the text of the id, not by number: "a-10" would come before "a-2". Tests that treat
// the result as queue order therefore use ids of equal length, such as "a-02" and "a-10".
void sortById(std::vector<Json>& rows)
{
    std::sort(rows.begin(), rows.end(), [](const Json& a, const Json& b) {
        return a["client_transaction_id"].get<std::string>() < b["client_transaction_id"].get<std::string>();
    });
}

// The names come in the object's own iteration order, so comparing them with a list checks the
// order of the columns as well as which ones are there.
QStringList keys(const Json& row)
{
    QStringList names;
    for (const auto& item : row.items())
        names.append(fromStd(item.key()));
    return names;
}

// "created_at" has millisecond resolution: a short pause gives the next sale a later time.
void nextMillisecond() { QThread::msleep(3); }

// Creates the file or replaces its content; the folder has to exist. A failed check leaves only
// this helper, so the calling test runs on, already marked as failed.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Runs statements on a SQLite file through a connection of the test's own.
void runSql(const QString& path, const QStringList& statements)
{
    {
        // The connection and its queries live in this inner block because Qt wants no handle to a
        // connection left when it is removed by name. The name is separate from the default
        // connection, so the store's own handles are not disturbed.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("test_side_door"));
        db.setDatabaseName(path);
        QVERIFY(db.open());
        for (const QString& statement : statements) {
            // A new query for each statement releases the previous one first, so no open statement
            // holds a lock when the next one changes the schema.
            QSqlQuery query(db);
            QVERIFY2(query.exec(statement), qPrintable(query.lastError().text()));
        }
        db.close();
    }
    // Frees the name, so the next call can add a connection under it again.
    QSqlDatabase::removeDatabase(QStringLiteral("test_side_door"));
}

// Every file of a folder with its bytes, but SQLite's shared-memory index, which readers write.
QMap<QString, QByteArray> folderFiles(const QString& folder)
{
    // Keyed by file name, so two snapshots compare equal whatever order the folder is listed in,
    // and a file added or removed shows as clearly as a changed byte.
    QMap<QString, QByteArray> files;
    for (const QString& name : QDir(folder).entryList(QDir::Files)) {
        if (!name.endsWith(QLatin1String("-shm")))
            files.insert(name, readFile(QDir(folder).filePath(name)));
    }
    return files;
}

// Whether this process holds the file open, as /proc lists its open files.
bool openInThisProcess(const QString& path)
{
    // The links in /proc name the resolved path, so a path that runs through a symbolic link has
    // to be resolved before the two can be equal.
    const QString wanted = QFileInfo(path).canonicalFilePath();
    const QDir open(QStringLiteral("/proc/self/fd"));
    // System entries are included because descriptors also link to pipes and sockets, which a
    // plain listing leaves out.
    const QStringList fds = open.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    return std::any_of(fds.begin(), fds.end(),
                       [&](const QString& fd) { return QFileInfo(open.filePath(fd)).symLinkTarget() == wanted; });
}

// A rename as Windows allows it: never onto a file that is there, never of a file held open.
bool renameAsWindowsDoes(const QString& from, const QString& to)
{
    // Both conditions are tested before the disk is touched, so a refused rename leaves both names
    // as they were. This lets a Linux run meet the refusals that recovery has to cope with on
    // Windows.
    if (QFileInfo::exists(to) || openInThisProcess(from))
        return false;
    return QFile::rename(from, to);
}

// Stands for the program dying: thrown by a seam after a change on disk.
struct CutShort : std::runtime_error {
    // A type of its own lets the recovery test tell the planned stop from a real failure to open,
    // which would arrive as some other exception.
    CutShort() : std::runtime_error("cut short") {}
};

// A shop signed in, and a store of either kind in a temporary folder.
struct StoreFixture {
    // Members are destroyed in reverse order: the store closes first, while the session holder it
    // reads is still there, and the folder is deleted last. Moving these declarations would break
    // that order.
    QTemporaryDir dir;
    SessionHolder sessions;
    std::unique_ptr<LocalDatabase> store;

    // Tests start as "tenant-a", so calls that name no tenant work on that shop's rows until a
    // test signs in another.
    StoreFixture() { signIn(QStringLiteral("tenant-a")); }
    // Can be called while a shop is signed in: it then switches the tenant under an open store,
    // which is how the tenant tests use it.
    void signIn(const QString& tenantId) { sessions.begin(SessionTokens{tenantId, QStringLiteral("access"), std::nullopt}); }
    // A folder below the temporary one, so opening has to create it.
    QString path() const { return dir.filePath(QStringLiteral("data/trovel.sqlite")); }
    // A kind other than "sqlite" gives the in-memory store, so a misspelt row name would test that
    // one twice without complaint.
    void open(const QString& kind)
    {
        if (kind == QLatin1String("sqlite"))
            store = SqliteLocalDatabase::open(path(), sessions);
        else
            store = std::make_unique<InMemoryLocalDatabase>(sessions);
    }
};

}  // namespace

// The behaviour both stores share, run against each.
class LocalDatabaseContractTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt treats this as a global data table: the whole class is repeated for each row, and a test
    // with its own table gets the product of both. The 13 rows of search_data thus make 26 runs.
    void initTestCase_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("in-memory") << QStringLiteral("in-memory");
        QTest::newRow("sqlite") << QStringLiteral("sqlite");
    }

    // Runs before each test function and each data row, so no test sees rows that another one
    // queued. QFETCH_GLOBAL is needed because the kind is in the global table, not the test's own.
    void init()
    {
        QFETCH_GLOBAL(QString, kind);
        m_fixture = std::make_unique<StoreFixture>();
        m_fixture->open(kind);
    }

    // Runs after a failed test too. Dropping the fixture closes the store and deletes its folder
    // before the next test makes a new one.
    void cleanup() { m_fixture.reset(); }

    void queuingAnIdTwiceKeepsTheFirstPayloadAndTime()
    {
        LocalDatabase& store = db();
        runTask(store.enqueueInvoice(QStringLiteral("sale-1"), QStringLiteral("{\"n\":1}")));
        const std::vector<Json> first = runTask(store.pendingInvoices());
        // Without this pause both calls could fall in one millisecond, and a wrongly renewed
        // created_at would look the same as the first.
        nextMillisecond();
        runTask(store.enqueueInvoice(QStringLiteral("sale-1"), QStringLiteral("{\"n\":2}")));

        const std::vector<Json> rows = runTask(store.pendingInvoices());
        QCOMPARE(rows.size(), 1u);
        // Comparing the whole rows as text covers the time, the status and the key order at once.
        QCOMPARE(rows[0].dump(), first[0].dump());
        QCOMPARE(keys(rows[0]),
                 QStringList({"client_transaction_id", "payload_json", "status", "created_at"}));
        QCOMPARE(rows[0]["payload_json"], "{\"n\":1}");
        QCOMPARE(rows[0]["status"], "PENDING");
        const QString createdAt = fromStd(rows[0]["created_at"].get<std::string>());
        // The time has three digits of milliseconds and no zone suffix. With a fixed width,
        // sorting the texts also sorts the times.
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}$"))
                     .match(createdAt)
                     .hasMatch(),
                 qPrintable(createdAt));
        QCOMPARE(runTask(store.pendingInvoiceCount()), 1);
    }

    // A sale the outbox could not take is kept apart from it, one per tenant: a later one takes
    // its place, none gives it up, and another tenant's stays as it is.
    void anUnsavedSaleIsKeptPerTenant()
    {
        LocalDatabase& store = db();
        const StoreTenant a{QStringLiteral("tenant-a")};
        const StoreTenant b{QStringLiteral("tenant-b")};
        // No sale kept yet gives an empty optional, not an error.
        QCOMPARE(runTask(store.unsavedSale(a)), std::nullopt);
        runTask(store.keepUnsavedSale(a, QStringLiteral("{\"n\":1}")));
        runTask(store.keepUnsavedSale(b, QStringLiteral("{\"n\":2}")));
        // The second sale for tenant a replaces the first, so {"n":3} is what comes back below,
        // while b keeps {"n":2} although it was written in between.
        runTask(store.keepUnsavedSale(a, QStringLiteral("{\"n\":3}")));
        QCOMPARE(runTask(store.unsavedSale(a)), std::optional<QString>(QStringLiteral("{\"n\":3}")));
        QCOMPARE(runTask(store.unsavedSale(b)), std::optional<QString>(QStringLiteral("{\"n\":2}")));
        // Passing no sale clears the place for that tenant alone; the checks after it show b's
        // sale untouched.
        runTask(store.keepUnsavedSale(a, std::nullopt));
        QCOMPARE(runTask(store.unsavedSale(a)), std::nullopt);
        QCOMPARE(runTask(store.unsavedSale(b)), std::optional<QString>(QStringLiteral("{\"n\":2}")));
        QCOMPARE(runTask(store.pendingInvoiceCount()), 0);  // not in the outbox
    }

    // Takes four sales through different paths and then compares whole rows: a is synced and then
    // retried in vain, b is synced in a batch, c fails, and d fails and is retried.
    void statusChangesFollowTheTransitions()
    {
        LocalDatabase& store = db();
        // These four are queued without pauses and may share a millisecond, so the rows are later
        // looked up by id and not by position.
        for (const char* id : {"a", "b", "c", "d"})
            runTask(store.enqueueInvoice(QString::fromLatin1(id), QStringLiteral("{}")));

        runTask(store.markInvoiceSynced(QStringLiteral("a"), QStringLiteral("INV-1")));
        runTask(store.markInvoiceFailed(QStringLiteral("c"), QStringLiteral("VALIDATION_ERROR: Bad line")));
        runTask(store.markInvoiceFailed(QStringLiteral("d"), QStringLiteral("VALIDATION_ERROR: Bad line")));
        runTask(store.retryInvoice(QStringLiteral("a")));  // synced: stays as it is
        runTask(store.retryInvoice(QStringLiteral("d")));
        // Unknown ids are ignored, alone or among others.
        runTask(store.markInvoiceSynced(QStringLiteral("zz"), QStringLiteral("INV-9")));
        // The unknown id stands first in the batch on purpose: a store that stopped at it would
        // leave b PENDING.
        std::vector<SyncedSale> several;
        several.push_back({QStringLiteral("zy"), QStringLiteral("INV-8")});
        // A sale synced without an invoice number still gets the server_invoice_number key, with
        // null in it, as the check for b expects.
        several.push_back({QStringLiteral("b"), std::nullopt});
        runTask(store.markInvoicesSynced(std::move(several)));
        runTask(store.markInvoiceFailed(QStringLiteral("zz"), QStringLiteral("x")));
        runTask(store.retryInvoice(QStringLiteral("zz")));

        std::map<std::string, Json> byId;
        for (Json& row : runTask(store.allOutboxEntries()))
            byId[row["client_transaction_id"]] = row;
        // Still four rows after the calls for "zz" and "zy": marking or retrying an unknown id
        // must not create a row.
        QCOMPARE(byId.size(), 4u);
        // Starts from a freshly queued row and applies the named changes, so a column that should
        // not be there fails the comparison too. The time is copied from the row under test
        // because it cannot be known beforehand.
        const auto expect = [&byId](const char* id, Json changes) {
            Json expected = {{"client_transaction_id", id},
                             {"payload_json", "{}"},
                             {"status", "PENDING"},
                             {"created_at", byId[id]["created_at"]}};
            for (const auto& item : changes.items())
                expected[item.key()] = item.value();
            QCOMPARE(byId[id].dump(), expected.dump());
        };
        expect("a", {{"status", "SYNCED"}, {"server_invoice_number", "INV-1"}});
        expect("b", {{"status", "SYNCED"}, {"server_invoice_number", nullptr}});
        expect("c", {{"status", "FAILED"}, {"last_error", "VALIDATION_ERROR: Bad line"}});
        // After a retry last_error stays in the row as null rather than vanishing, so d differs
        // from a sale that never failed.
        expect("d", {{"status", "PENDING"}, {"last_error", nullptr}});
        // Only d is left to send: a and b are SYNCED and c stays FAILED until someone retries it.
        QCOMPARE(outboxIds(runTask(store.pendingInvoices())), QStringList({"d"}));
        QCOMPARE(runTask(store.pendingInvoiceCount()), 1);
    }

    void aSentSaleKeepsItsPayloadAsQueued()
    {
        LocalDatabase& store = db();
        // The payload holds what parsing and rewriting JSON tends to alter: the trailing zero of
        // 1.50, an escaped control character, a plain slash and Tamil letters. It comes back equal
        // only if the text is stored as it was given.
        const QString payload = QStringLiteral("{\"note\":\"தவிடு \\\"A\\\"\\n\\u0001/\",\"n\":1.50}");
        runTask(store.enqueueInvoice(QStringLiteral("e"), payload));
        runTask(store.markInvoiceSynced(QStringLiteral("e"), QStringLiteral("INV/2025-26/0001")));

        const std::vector<Json> rows = runTask(store.allOutboxEntries());
        QCOMPARE(rows.size(), 1u);
        QCOMPARE(fromStd(rows[0]["payload_json"].get<std::string>()), payload);
        QCOMPARE(rows[0]["server_invoice_number"], "INV/2025-26/0001");
    }

    // Sales to send come oldest first, so they go out in the order they were made; the list of all
    // entries comes newest first.
    void outboxOrders()
    {
        LocalDatabase& store = db();
        for (const char* id : {"first", "second", "third"}) {
            runTask(store.enqueueInvoice(QString::fromLatin1(id), QStringLiteral("{}")));
            nextMillisecond();
        }
        // A failed and retried sale keeps its place in the queue.
        runTask(store.markInvoiceFailed(QStringLiteral("first"), QStringLiteral("E: m")));
        // Neither failing nor retrying may renew created_at. If one did, "first" would move behind
        // "third" in the pending list.
        runTask(store.retryInvoice(QStringLiteral("first")));

        QCOMPARE(outboxIds(runTask(store.pendingInvoices())), QStringList({"first", "second", "third"}));
        QCOMPARE(outboxIds(runTask(store.allOutboxEntries())), QStringList({"third", "second", "first"}));
    }

    void textsWithQuotesAndSemicolonsRoundTrip()
    {
        LocalDatabase& store = db();
        // Pasted into a statement, the quote in this id would end the text and the rest would run
        // as SQL. The id, payload, error, cache key and cache text each carry such characters,
        // since each reaches the store by a path of its own.
        const QString id = QStringLiteral("x'); DROP TABLE outbox; --");
        const QString payload = QStringLiteral("{\"note\":\"it's \\\"fine\\\"; really\"}");
        const QString error = QStringLiteral("E: can't; \"no\"");
        runTask(store.enqueueInvoice(id, payload));
        runTask(store.markInvoiceFailed(id, error));

        const std::vector<Json> rows = runTask(store.allOutboxEntries());
        QCOMPARE(rows.size(), 1u);
        QCOMPARE(fromStd(rows[0]["client_transaction_id"]), id);
        QCOMPARE(fromStd(rows[0]["payload_json"]), payload);
        QCOMPARE(fromStd(rows[0]["last_error"]), error);

        // The key and the text are both hostile to pasting here, so the write and the lookup by
        // key are tested together.
        runTask(store.setCache(QStringLiteral("k'; --"), QStringLiteral("v\"; DELETE FROM text_cache; '")));
        QCOMPARE(runTask(store.getCache(QStringLiteral("k'; --"))),
                 std::optional<QString>(QStringLiteral("v\"; DELETE FROM text_cache; '")));
    }

    void textCacheKeepsTheLatestText()
    {
        LocalDatabase& store = db();
        // A key never written gives an empty optional, which the caller can tell from a stored
        // empty text.
        QCOMPARE(runTask(store.getCache(QStringLiteral("locations"))), std::nullopt);
        runTask(store.setCache(QStringLiteral("locations"), QStringLiteral("[{\"id\":\"l1\",\"name\":\"Main\"}]")));
        runTask(store.setCache(QStringLiteral("locations"), QStringLiteral("[]")));
        // A null QString counts as a text: reading the key gives a filled optional holding an
        // empty string. A database that stored it as NULL and read that as "nothing cached" would
        // fail here.
        runTask(store.setCache(QStringLiteral("empty"), QString()));
        QCOMPARE(runTask(store.getCache(QStringLiteral("locations"))), std::optional<QString>(QStringLiteral("[]")));
        QCOMPARE(runTask(store.getCache(QStringLiteral("empty"))), std::optional<QString>(QString()));
    }

    // The expected ids are in result order: products whose sku starts with the query come first,
    // then those that only contain it, and each group is sorted by name. The rows they refer to
    // are set up in search().
    void search_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("expected");
        // Every active product, by name in code point order: capitals before small letters.
        QTest::newRow("empty query") << QString() << QStringList({"p2", "p12", "p10", "p11", "p3", "p4", "p1"});
        // p1's sku starts with the query, p2 has it inside its name only and sorts first by name.
        QTest::newRow("sku prefix first") << QStringLiteral("FEED") << QStringList({"p1", "p2"});
        QTest::newRow("query case ignored") << QStringLiteral("fEeD") << QStringList({"p1", "p2"});
        // No sku starts with "bran", so both hits are in the second group and sorted by name:
        // "Zebra bran" precedes "bran flakes" because capitals sort first.
        QTest::newRow("name contains, by name") << QStringLiteral("bran") << QStringList({"p3", "p4"});
        QTest::newRow("capital query") << QStringLiteral("ZEBRA") << QStringList({"p3"});
        // The hit comes from the Tamil name alone; neither the sku nor the other name of p3
        // contains the word.
        QTest::newRow("tamil name") << QStringLiteral("தவிடு") << QStringList({"p3"});
        // The hyphen is inside five skus but starts none, so no product is put first and the order
        // is purely by name. p11 and p12 have no hyphen in theirs.
        QTest::newRow("inside skus only") << QStringLiteral("-") << QStringList({"p2", "p10", "p3", "p4", "p1"});
        // As a LIKE wildcard this would match all seven active products; taken as a letter it is
        // found in p11 only. The same holds for the underscore in the next row.
        QTest::newRow("percent is a letter") << QStringLiteral("%") << QStringList({"p11"});
        QTest::newRow("underscore is a letter") << QStringLiteral("_") << QStringList({"p11"});
        QTest::newRow("quote") << QStringLiteral("'") << QStringList({"p12"});
        QTest::newRow("quotes and semicolon") << QStringLiteral("\"best\"; mix") << QStringList({"p12"});
        QTest::newRow("blank is not trimmed") << QStringLiteral(" cake") << QStringList({"p10"});
        QTest::newRow("no match") << QStringLiteral("nothing") << QStringList();
    }

    void search()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, expected);
        LocalDatabase& store = db();
        // The name contains "bran" so that this row would turn up in the "bran" query if a missing
        // flag were taken for active.
        Json withoutActive = product("p6", "IN-6", "bran, no active key");
        withoutActive.erase("active");
        // A product without a Tamil name key, not just a null one, must still be stored and found:
        // the empty query and " cake" both expect p10.
        Json withoutTamil = product("p10", "OC-1", "Oil cake");
        withoutTamil.erase("local_name_ta");
        // p5 to p9 have "bran" in their names but none has the integer 1 in "active": they hold 0,
        // no key, true, "1" and 1.0. All five must stay out of the results, so the two stores have
        // to compare the JSON type as well as the value.
        runTask(store.upsertProducts({
            product("p1", "FEED-001", "cattle feed"),
            product("p2", "MIN-01", "Alpha feeder mix"),
            product("p3", "ZZ-9", "Zebra bran", "தவிடு"),
            product("p4", "BR-1", "bran flakes"),
            product("p5", "IN-5", "bran, inactive", nullptr, 0),
            withoutActive,
            product("p7", "IN-7", "bran, active true", nullptr, true),
            product("p8", "IN-8", "bran, active text", nullptr, "1"),
            product("p9", "IN-9", "bran, active 1.0", nullptr, 1.0),
            withoutTamil,
            product("p11", "X%_1", "Percent 100% pure"),
            product("p12", "Q'1", "Farmer's \"best\"; mix"),
        }));

        // The limit of 50 is above the 12 rows stored, so it cannot hide a row that should not
        // have matched.
        const std::vector<Json> rows = runTask(store.searchProductsLocal(query, 50));
        QCOMPARE(ids(rows), expected);
    }

    void upsertReplacesAndMovesToTheEnd()
    {
        LocalDatabase& store = db();
        // "c" is given twice in one call and must end as one row: a duplicate within a batch is
        // treated like one from an earlier batch. All names are equal, so the result shows the
        // order of writing.
        runTask(store.upsertProducts({product("a", "S-1", "Same"), product("b", "S-2", "Same"),
                                      product("c", "S-3", "Same"), product("c", "S-3", "Same")}));
        QCOMPARE(ids(runTask(store.searchProductsLocal(QString(), 50))), QStringList({"a", "b", "c"}));

        Json changed = product("a", "S-1", "Same", "புதிய");
        changed["mrp"] = "99";
        // A key the store has no use for, with an object inside, checks that the whole row is kept
        // and not just the columns that are searched.
        changed["extra"] = {{"kept", true}};
        runTask(store.upsertProducts({changed}));

        const std::vector<Json> rows = runTask(store.searchProductsLocal(QString(), 50));
        QCOMPARE(ids(rows), QStringList({"b", "c", "a"}));  // equal names: the order last written
        // The row comes back with the new price, the Tamil name and the extra key, in the key
        // order it was given.
        QCOMPARE(rows[2].dump(), changed.dump());
    }

    void limitCapsTheResults()
    {
        LocalDatabase& store = db();
        std::vector<Json> rows;
        // Rows are written from 59 down to 0, so a store that returned them in the order of
        // writing would start with id-59 and fail.
        for (int i = 59; i >= 0; --i) {
            // Two digits with a leading zero make text order equal number order: "Product 09"
            // sorts before "Product 10".
            const std::string n = QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')).toStdString();
            rows.push_back(product("id-" + n, "P-" + n, "Product " + n));
        }
        runTask(store.upsertProducts(rows));

        const std::vector<Json> found = runTask(store.searchProductsLocal(QStringLiteral("p-"), 50));
        // All 60 skus start with "P-", and the limit cuts after sorting: id-00 to id-49 remain and
        // the last ten are dropped.
        QCOMPARE(found.size(), 50u);
        QCOMPARE(found.front()["id"], "id-00");
        QCOMPARE(found.back()["id"], "id-49");
        QCOMPARE(runTask(store.searchProductsLocal(QStringLiteral("p-"), 100)).size(), 60u);
        // A limit of zero means no rows; it must not be read as "no limit".
        QCOMPARE(runTask(store.searchProductsLocal(QStringLiteral("p-"), 0)).size(), 0u);
    }

    void prefixSharedByManySkus()
    {
        // More sku-prefix matches than a small range holds, named against their sku order.
        LocalDatabase& store = db();
        std::vector<Json> rows;
        for (int i = 0; i < 1100; ++i) {
            const auto number = [](int n) { return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')).toStdString(); };
            // Names run against the skus: BULK-0000 is "Item 1099" and BULK-1099 is "Item 0000".
            // The first 50 by name are thus the last 50 by sku, so a search that cut the prefix
            // range before sorting would return the wrong ones.
            rows.push_back(product("id-" + number(i), "BULK-" + number(i), "Item " + number(1099 - i)));
        }
        // Matches through its name only. "Bulk bag" sorts before every "Item", yet it must come
        // after them because a sku match outranks a name match.
        rows.push_back(product("bag", "BAG-1", "Bulk bag"));
        runTask(store.upsertProducts(rows));

        const std::vector<Json> first = runTask(store.searchProductsLocal(QStringLiteral("bulk"), 50));
        QCOMPARE(first.size(), 50u);
        QCOMPARE(first.front()["name"], "Item 0000");
        QCOMPARE(first.back()["name"], "Item 0049");
        const std::vector<Json> all = runTask(store.searchProductsLocal(QStringLiteral("bulk"), 2000));
        // 1100 sku matches and the bag: positions 0 to 1099 hold "Item 0000" to "Item 1099", and
        // position 1100 holds the bag.
        QCOMPARE(all.size(), 1101u);
        QCOMPARE(all[1099]["name"], "Item 1099");
        QCOMPARE(all.back()["id"], "bag");
    }

    // Every call reads and changes the signed-in shop's rows only: another shop signed in on this
    // computer neither sends nor sees them, whichever store holds them.
    void rowsBelongToTheirTenant()
    {
        StoreFixture& fixture = *m_fixture;
        // One store object serves the whole test. It is not reopened when the shop changes, so it
        // must look up the tenant at each call rather than once at opening.
        LocalDatabase* store = fixture.store.get();
        runTask(store->enqueueInvoice(QStringLiteral("a1"), QStringLiteral("{}")));
        runTask(store->enqueueInvoice(QStringLiteral("a2"), QStringLiteral("{}")));
        runTask(store->enqueueInvoice(QStringLiteral("a3"), QStringLiteral("{}")));
        runTask(store->markInvoiceFailed(QStringLiteral("a3"), QStringLiteral("E: m")));
        runTask(store->upsertProducts({product("pa", "A-1", "Shop A feed")}));
        runTask(store->setCache(QStringLiteral("locations"), QStringLiteral("A")));

        // Signs in the other shop without a sign-out first; the sales, products and cached text of
        // the first must all disappear from view.
        fixture.signIn(QStringLiteral("tenant-b"));
        QCOMPARE(runTask(store->pendingInvoiceCount()), 0);
        QVERIFY(runTask(store->allOutboxEntries()).empty());
        QVERIFY(runTask(store->searchProductsLocal(QString(), 50)).empty());
        QCOMPARE(runTask(store->getCache(QStringLiteral("locations"))), std::nullopt);
        // Another tenant's ids are unknown here.
        runTask(store->markInvoiceSynced(QStringLiteral("a1"), QStringLiteral("INV-B")));
        runTask(store->markInvoiceFailed(QStringLiteral("a2"), QStringLiteral("E: m")));
        // a3 is FAILED in the other shop. If this retry reached it, it would appear among that
        // shop's pending sales further down.
        runTask(store->retryInvoice(QStringLiteral("a3")));
        runTask(store->enqueueInvoice(QStringLiteral("b1"), QStringLiteral("{}")));
        QCOMPARE(outboxIds(runTask(store->pendingInvoices())), QStringList({"b1"}));

        fixture.sessions.end();  // signed out
        // With nobody signed in the count is 0; the call does not throw.
        QCOMPARE(runTask(store->pendingInvoiceCount()), 0);

        fixture.signIn(QStringLiteral("tenant-a"));
        const std::vector<Json> pending = runTask(store->pendingInvoices());
        // Shows that none of the other shop's three calls got through: a1 is not synced, a2 is not
        // failed and a3 is not back in the queue. a1 and a2 may share a millisecond, so the order
        // of queuing must also decide between equal times.
        QCOMPARE(outboxIds(pending), QStringList({"a1", "a2"}));
        // The tenant decides which rows are returned but is not a key of the row, so code that
        // sends a sale sees the same shape as from a store with one shop.
        QCOMPARE(keys(pending[0]), QStringList({"client_transaction_id", "payload_json", "status", "created_at"}));
        QCOMPARE(runTask(store->allOutboxEntries()).size(), std::size_t(3));
        QCOMPARE(ids(runTask(store->searchProductsLocal(QString(), 50))), QStringList({"pa"}));
        QCOMPARE(runTask(store->getCache(QStringLiteral("locations"))), std::optional<QString>(QStringLiteral("A")));
    }

    // Operations given a tenant read and change that tenant's rows, whoever is signed in.
    void operationsGivenATenantUseItWhoeverIsSignedIn()
    {
        StoreFixture& fixture = *m_fixture;
        fixture.signIn(QStringLiteral("tenant-b"));
        LocalDatabase* store = fixture.store.get();
        const StoreTenant a{QStringLiteral("tenant-a")};
        // The current tenant is what the session holder says now, although the fixture began as
        // tenant-a.
        QCOMPARE(store->currentTenant(), StoreTenant{QStringLiteral("tenant-b")});
        runTask(store->enqueueInvoice(a, QStringLiteral("s1"), QStringLiteral("{}")));
        runTask(store->enqueueInvoice(a, QStringLiteral("s2"), QStringLiteral("{}")));
        // The same id as a sale of tenant a, queued for the signed-in tenant b. An id is unique
        // only within its tenant, so this is a second row and not a repeat to be ignored.
        runTask(store->enqueueInvoice(QStringLiteral("s1"), QStringLiteral("{\"shop\":\"b\"}")));
        QCOMPARE(outboxIds(runTask(store->pendingInvoices(a))), QStringList({"s1", "s2"}));

        std::vector<SyncedSale> synced;
        synced.push_back({QStringLiteral("s1"), QStringLiteral("INV-A")});
        runTask(store->markInvoicesSynced(a, std::move(synced)));
        runTask(store->markInvoiceFailed(a, QStringLiteral("s2"), QStringLiteral("E: m")));
        // One of a's sales is synced and the other failed, so none is pending there, whereas b's
        // "s1" still is.
        QCOMPARE(runTask(store->pendingInvoiceCount(a)), 0);
        // The signed-in shop's row of the same id is its own.
        QCOMPARE(runTask(store->pendingInvoiceCount()), 1);
        QCOMPARE(runTask(store->pendingInvoices()).at(0)["payload_json"], "{\"shop\":\"b\"}");

        fixture.sessions.end();
        // Signed out, the store reports a default-built tenant instead of failing.
        QCOMPARE(store->currentTenant(), StoreTenant());
        fixture.signIn(QStringLiteral("tenant-a"));
        // Both rows may bear the same time, so they are read by id rather than by place.
        std::map<QString, Json> rows;
        for (const Json& row : runTask(store->allOutboxEntries()))
            rows.emplace(QString::fromStdString(row["client_transaction_id"].get<std::string>()), row);
        QCOMPARE(rows.size(), std::size_t(2));
        QCOMPARE(rows.at(QStringLiteral("s1"))["status"], "SYNCED");
        QCOMPARE(rows.at(QStringLiteral("s1"))["server_invoice_number"], "INV-A");
        QCOMPARE(rows.at(QStringLiteral("s2"))["status"], "FAILED");
    }

private:
    // The reference holds until cleanup drops the fixture, so a test must not keep it beyond its
    // own end.
    LocalDatabase& db() { return *m_fixture->store; }

    // Replaced in init and dropped in cleanup; between two tests it is null.
    std::unique_ptr<StoreFixture> m_fixture;
};

// Checks the text form of a sale's time apart from any store, since the order of the queue rests
// on that form.
class OutboxTimestampTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void form_data()
    {
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<QString>("expected");
        // 42 milliseconds must be written as "042". Without the leading zero the fraction would
        // read as 420 and sort after 100.
        QTest::newRow("milliseconds") << QDateTime(QDate(2025, 3, 1), QTime(9, 5, 7, 42))
                                      << QStringLiteral("2025-03-01T09:05:07.042");
        // A whole second keeps its ".000", so the text is as long as the others and still sorts
        // rightly among them.
        QTest::newRow("whole second") << QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59))
                                      << QStringLiteral("2024-12-31T23:59:59.000");
    }

    void form()
    {
        QFETCH(QDateTime, time);
        QFETCH(QString, expected);
        QCOMPARE(outboxTimestamp(time), expected);
        // The same moment given in UTC is written in local time.
        QCOMPARE(outboxTimestamp(time.toUTC()), expected);
    }
};

// What only the store on disk has to do.
class SqliteLocalDatabaseTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void rowsSurviveReopening()
    {
        StoreFixture fixture;
        std::vector<Json> outbox;
        {
            // The store lives in this block so that it is closed before the same file is opened
            // again below.
            auto store = SqliteLocalDatabase::open(fixture.path(), fixture.sessions);
            // A file that did not exist is simply created; that does not count as a recovery.
            QVERIFY(!store->recovery());
            runTask(store->enqueueInvoice(QStringLiteral("a"), QStringLiteral("{\"n\":1}")));
            nextMillisecond();
            runTask(store->enqueueInvoice(QStringLiteral("b"), QStringLiteral("{\"n\":2}")));
            runTask(store->markInvoiceFailed(QStringLiteral("b"), QStringLiteral("E: m")));
            nextMillisecond();
            runTask(store->enqueueInvoice(QStringLiteral("c"), QStringLiteral("{\"n\":3}")));
            runTask(store->markInvoiceSynced(QStringLiteral("c"), QStringLiteral("INV-3")));
            runTask(store->upsertProducts({product("p1", "FEED-1", "Feed"), product("p2", "FEED-2", "Bran")}));
            runTask(store->setCache(QStringLiteral("locations"), QStringLiteral("[]")));
            outbox = runTask(store->allOutboxEntries());
            // Shown until the program ends; a sale synced in an earlier run is gone at opening.
            QCOMPARE(outboxIds(outbox), QStringList({"c", "b", "a"}));
            // The list is newest first, so the first entry is c, the synced sale. What remains, b
            // and a, is what the next opening must show.
            outbox.erase(outbox.begin());
        }
        auto store = SqliteLocalDatabase::open(fixture.path(), fixture.sessions);
        QVERIFY(!store->recovery());
        // The reopened rows must match in every value and in order, including the FAILED status
        // and error text of b.
        QCOMPARE(Json(runTask(store->allOutboxEntries())).dump(), Json(outbox).dump());
        QCOMPARE(outboxIds(runTask(store->pendingInvoices())), QStringList({"a"}));
        // Both skus start with the query, so the names decide: "Bran" puts p2 before p1.
        QCOMPARE(ids(runTask(store->searchProductsLocal(QStringLiteral("feed"), 50))), QStringList({"p2", "p1"}));
        QCOMPARE(runTask(store->getCache(QStringLiteral("locations"))), std::optional<QString>(QStringLiteral("[]")));

        // Keys read ahead at sign-in follow the writes made after them.
        store.reset();
        auto prepared = SqliteLocalDatabase::open(fixture.path(), fixture.sessions);
        // Reads the search keys before p3 is written. If the later write did not update them, the
        // search below would miss p3.
        prepared->prepareProductSearch();
        runTask(prepared->upsertProducts({product("p3", "FEED-3", "Feed mix")}));
        QCOMPARE(ids(runTask(prepared->searchProductsLocal(QStringLiteral("feed"), 50))),
                 QStringList({"p2", "p1", "p3"}));
    }

    // The unsaved sale is in a file of its own beside the store: it outlives the program, and a
    // store that takes no write (its header says read-only) still keeps it.
    void anUnsavedSaleOutlivesTheProgram()
    {
        StoreFixture fixture;
        const StoreTenant shop{QStringLiteral("tenant-a")};
        // Opened and closed once just to get a complete file on disk, whose header can then be
        // changed with no connection in the way.
        auto store = SqliteLocalDatabase::open(fixture.path(), fixture.sessions);
        store.reset();
        QFile file(fixture.path());
        // Byte 18 of a SQLite file is its write version, and a value above 2 makes SQLite open the
        // file for reading only. The read version in the next byte is left alone, so the store
        // still opens.
        QVERIFY(file.open(QIODevice::ReadWrite) && file.seek(18));
        QCOMPARE(file.write("\x03", 1), qint64(1));
        file.close();
        store = SqliteLocalDatabase::open(fixture.path(), fixture.sessions);
        // Proves that the header change took effect; otherwise the sale kept next could have gone
        // into the database itself.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 runTask(store->enqueueInvoice(QStringLiteral("refused"), QStringLiteral("{}"))));
        runTask(store->keepUnsavedSale(shop, QStringLiteral("{\"sale\":1}")));
        store.reset();
        // The database still refuses writes here, so the sale read back below can only have come
        // from the file beside it.
        store = SqliteLocalDatabase::open(fixture.path(), fixture.sessions);
        QCOMPARE(runTask(store->unsavedSale(shop)), std::optional<QString>(QStringLiteral("{\"sale\":1}")));
        QCOMPARE(runTask(store->unsavedSale(StoreTenant{QStringLiteral("tenant-b")})), std::nullopt);
        QVERIFY(QFileInfo::exists(fixture.path() + QStringLiteral(".unsaved-sales")));
    }

    // A full disk or a file that became read-only refuses the write; what was queued before stays.
    void refusedWriteLosesNothingQueued_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("disk full") << false;
        QTest::newRow("read-only file") << true;
    }
    void refusedWriteLosesNothingQueued()
    {
        QFETCH(bool, readOnly);
        StoreFixture fixture;
        auto store = SqliteLocalDatabase::open(fixture.path(), fixture.sessions);
        runTask(store->enqueueInvoice(QStringLiteral("queued"), QStringLiteral("{\"n\":1}")));
        // The file's header says it may be read, not written: SQLite then refuses every write as
        // it does for a file the user may not write, whoever runs the test (root writes to a file
        // whatever its permissions).
        const auto setWriteVersion = [&fixture](char version) {
            QFile file(fixture.path());
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.seek(18));
            QVERIFY(file.write(&version, 1) == 1);
        };
        if (readOnly) {
            store.reset();
            // Closing the last connection folds the log into the file and removes it. If it were
            // still there, its pages would take precedence over the header byte about to be
            // written.
            QVERIFY(!QFileInfo::exists(fixture.path() + QStringLiteral("-wal")));
            setWriteVersion(3);
            store = SqliteLocalDatabase::open(fixture.path(), fixture.sessions);
            QVERIFY(!store->recovery());
        } else {
            // Keeps the file from growing, so a write that needs new pages fails the way it does
            // on a full disk, without filling one.
            store->holdAtPresentSize();
        }
        // More than the free room of the file's pages.
        const QString large = QStringLiteral("{\"note\":\"%1\"}").arg(QString(20000, QLatin1Char('x')));
        // Caught by hand because the message matters: it must be SQLite's own reason, with
        // "readonly" or "full" in it, and not some other failure that would make the test pass by
        // accident.
        try {
            runTask(store->enqueueInvoice(QStringLiteral("refused"), large));
            QFAIL("the write was taken");
        } catch (const std::runtime_error& error) {
            const QString text = QString::fromUtf8(error.what());
            QVERIFY2(text.contains(readOnly ? QStringLiteral("readonly") : QStringLiteral("full")), error.what());
        }
        // The same store must go on reading after the refusal, and the half-made sale must leave
        // no row.
        QCOMPARE(outboxIds(runTask(store->pendingInvoices())), QStringList({"queued"}));

        store.reset();
        // 2 is the write version of a file in log mode, so this puts back the value the store
        // needs to open for writing.
        if (readOnly)
            setWriteVersion(2);
        store = SqliteLocalDatabase::open(fixture.path(), fixture.sessions);
        QVERIFY(!store->recovery());
        QCOMPARE(outboxIds(runTask(store->pendingInvoices())), QStringList({"queued"}));
    }

    void killedProcessLosesNoSale()
    {
        StoreFixture fixture;
        QProcess writer;
        // The writer is a separate program so that it can be killed without taking the test along.
        // It gets the file, the tenant and the number of sales to queue.
        writer.start(trovel::test::builtPath(TROVEL_LOCAL_STORE_WRITER),
                     {fixture.path(), QStringLiteral("tenant-a"), QStringLiteral("25")});
        QVERIFY2(writer.waitForStarted(), qPrintable(writer.errorString()));
        QByteArray output;
        // Output may arrive in pieces, so it is gathered until the word is complete. The loop also
        // ends if nothing comes for a minute, and the check after it then fails with what was
        // printed.
        while (!output.contains("done") && writer.waitForReadyRead(60000))
            output += writer.readAllStandardOutput();
        QVERIFY2(output.contains("done"), output.constData());
        writer.kill();  // SIGKILL: no destructor, no close
        QVERIFY(writer.waitForFinished());
        // Confirms that the process was killed and did not end by itself, in which case it could
        // have closed the store properly.
        QCOMPARE(writer.exitStatus(), QProcess::CrashExit);

        auto store = SqliteLocalDatabase::open(fixture.path(), fixture.sessions);
        QVERIFY(!store->recovery());
        QStringList expected;
        for (int i = 0; i < 25; ++i)
            expected.append(QStringLiteral("sale-%1").arg(i));
        // The order is that of queuing, not of the ids as text: sale-10 follows sale-9.
        QCOMPARE(outboxIds(runTask(store->pendingInvoices())), expected);
    }

    // A store written by a newer build is neither moved nor changed, nor is anything made beside
    // it: only that build may open it.
    void newerStoreIsLeftAsItWas_data()
    {
        QTest::addColumn<bool>("inLog");
        QTest::newRow("in the file's header") << false;
        QTest::newRow("in a log not yet folded into the file") << true;
    }
    void newerStoreIsLeftAsItWas()
    {
        QFETCH(bool, inLog);
        StoreFixture fixture;
        const QString folder = QFileInfo(fixture.path()).absolutePath();
        // The file is placed here by hand, so the folder that opening would have made has to be
        // made first.
        QVERIFY(QDir().mkpath(folder));
        if (!inLog) {
            runSql(fixture.path(), {QStringLiteral("CREATE TABLE outbox (x)"), QStringLiteral("PRAGMA user_version = 99")});
        } else {
            // A newer build killed right after it changed its schema: the change is in its log only.
            const QString live = fixture.dir.filePath(QStringLiteral("live.sqlite"));
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("newer_build"));
            db.setDatabaseName(live);
            QVERIFY(db.open());
            // The order matters: the table and version 1 are folded into the file by the
            // checkpoint, then automatic folding is switched off, and only then is the version set
            // to 99. The file alone therefore says 1 and the log says 99.
            for (const char* statement : {"PRAGMA journal_mode = WAL", "CREATE TABLE outbox (x)", "PRAGMA user_version = 1",
                                          "PRAGMA wal_checkpoint(TRUNCATE)", "PRAGMA wal_autocheckpoint = 0",
                                          "PRAGMA user_version = 99"}) {
                QSqlQuery query(db);
                QVERIFY2(query.exec(QString::fromLatin1(statement)), statement);
            }
            // Copied while the connection is open, since closing it would fold the log into the
            // file and delete it. The copy looks like what a killed program leaves behind.
            QVERIFY(QFile::copy(live, fixture.path()));
            QVERIFY(QFile::copy(live + QStringLiteral("-wal"), fixture.path() + QStringLiteral("-wal")));
            db.close();
            // Drops the last handle before the connection is removed by name, as Qt requires.
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("newer_build"));
        }
        // Taken right before opening, so the comparison at the end shows any file that opening
        // changed, moved or created.
        const QMap<QString, QByteArray> before = folderFiles(folder);

        try {
            SqliteLocalDatabase::open(fixture.path(), fixture.sessions);
            QFAIL("the newer store was opened");
        } catch (const NewerLocalStoreError& newer) {
            // The error carries the path and the version found. In the log case 99 is proof that
            // the log was read, because the file's own header says 1.
            QCOMPARE(newer.filePath(), fixture.path());
            QCOMPARE(newer.schemaVersion(), 99);
        }
        QCOMPARE(folderFiles(folder), before);
    }

    // A damaged page costs only the sales on it: every queued sale (PENDING or FAILED) that can
    // still be read goes into the fresh store with its tenant, status, time and saved text
    // before the damaged file is kept aside as it was; the product cache starts empty.
    void damagedStoreCarriesItsReadableQueuedSales_data()
    {
        QTest::addColumn<QString>("damaged");
        QTest::newRow("a page of the product cache") << QStringLiteral("products");
        QTest::newRow("a page of the outbox") << QStringLiteral("outbox");
    }
    void damagedStoreCarriesItsReadableQueuedSales()
    {
        QFETCH(QString, damaged);
        const bool outboxDamaged = damaged == QLatin1String("outbox");
        StoreFixture fixture;
        std::vector<Json> queued;
        {
            auto store = SqliteLocalDatabase::open(fixture.path(), fixture.sessions);
            runTask(store->enqueueInvoice(StoreTenant{QStringLiteral("tenant-b")}, QStringLiteral("b-1"),
                                          QStringLiteral("{}")));
            // Over several pages when the outbox is damaged, so that others stay readable.
            const int count = outboxDamaged ? 60 : 3;
            const QString large = QStringLiteral("{\"note\":\"%1\"}").arg(QString(600, QLatin1Char('x')));
            for (int i = 0; i < count; ++i)
                runTask(store->enqueueInvoice(QStringLiteral("a-%1").arg(i, 2, 10, QLatin1Char('0')), large));
            // One sale is failed and one synced, to show that recovery carries the first, with its
            // error text, and leaves the second behind.
            runTask(store->markInvoiceFailed(QStringLiteral("a-01"), QStringLiteral("E: m")));
            runTask(store->markInvoiceSynced(QStringLiteral("a-02"), QStringLiteral("INV-2")));
            runTask(store->upsertProducts({product("p1", "FEED-1", "Feed"), product("p2", "FEED-2", "Bran")}));
            for (Json& row : runTask(store->allOutboxEntries())) {
                // The list covers the signed-in tenant only, so b-1 is not in it and is added as
                // "+ 1" in the counts below.
                if (row["status"] != "SYNCED")
                    queued.push_back(std::move(row));
            }
            sortById(queued);  // the queue order
        }
        // The last leaf of the outbox takes some sales with it and leaves those on earlier pages
        // readable. For the product cache the root page makes the whole table unreadable.
        const int page = outboxDamaged ? lastLeafOf(fixture.path(), damaged) : rootPageOf(fixture.path(), damaged);
        damagePage(fixture.path(), page);
        // Read after the damage, so it is the damaged state, not the sound one, that the kept file
        // must equal.
        const QByteArray damagedBytes = readFile(fixture.path());

        // Qt fails the test if an expected message never comes, so this also checks that the
        // user's log tells where the damaged file went.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(fixture.path())
                                                              + QStringLiteral(" could not be used.*carried.*kept as")));
        auto store = SqliteLocalDatabase::open(fixture.path(), fixture.sessions);
        QVERIFY(store->recovery().has_value());
        const DamagedStoreRecovery recovery = *store->recovery();
        QCOMPARE(readFile(recovery.keptFile), damagedBytes);
        QVERIFY(recovery.fullyListed);
        // The fresh store is built under this name and has to be moved onto the real path by the
        // end.
        QVERIFY(!QFileInfo::exists(fixture.path() + QStringLiteral(".recovering")));

        std::vector<Json> carried = runTask(store->allOutboxEntries());
        sortById(carried);
        // The other shop's sale is carried as its own.
        QCOMPARE(recovery.carriedSales, int(carried.size()) + 1);
        // Carried and unreadable sales must add up to all that were queued. With the product page
        // damaged that is 2 + 1 = 3, and with the outbox page damaged 59 + 1 = 60, as a-02 was
        // synced and does not count.
        QCOMPARE(recovery.carriedSales + recovery.unreadableSales, int(queued.size()) + 1);
        if (outboxDamaged)
            QVERIFY(recovery.unreadableSales > 0);
        else
            QCOMPARE(recovery.unreadableSales, 0);
        // The rows that could be read are those before the damaged page, exactly as they were.
        queued.resize(carried.size());
        QCOMPARE(Json(carried).dump(), Json(queued).dump());
        QVERIFY(runTask(store->searchProductsLocal(QString(), 50)).empty());
        // Switching the tenant shows that b-1 was carried under its own shop and not given to the
        // one signed in during recovery.
        fixture.signIn(QStringLiteral("tenant-b"));
        QCOMPARE(outboxIds(runTask(store->pendingInvoices())), QStringList({"b-1"}));

        // The fresh store is a sound one: it opens again as it is.
        store.reset();
        store = SqliteLocalDatabase::open(fixture.path(), fixture.sessions);
        QVERIFY(!store->recovery());
    }

    void unusableFileIsKeptAside_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("not a database") << QStringLiteral("garbage");
        QTest::newRow("another program's database") << QStringLiteral("foreign");
    }

    void unusableFileIsKeptAside()
    {
        QFETCH(QString, damage);
        StoreFixture fixture;
        QVERIFY(QDir().mkpath(QFileInfo(fixture.path()).absolutePath()));
        if (damage == QLatin1String("garbage")) {
            // The bytes follow a formula, so each run sees the same file. The first is 11, which
            // no SQLite file starts with.
            QByteArray garbage;
            for (int i = 0; i < 8192; ++i)
                garbage.append(static_cast<char>((i * 37 + 11) % 256));
            writeFile(fixture.path(), garbage);
        } else {
            // A sound SQLite file, but without an outbox table: being readable is not enough for
            // it to be taken as a store.
            runSql(fixture.path(), {QStringLiteral("CREATE TABLE accounts (name TEXT)")});
        }
        const QByteArray original = readFile(fixture.path());
        QVERIFY(!original.isEmpty());

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(fixture.path())
                                                              + QStringLiteral(".*kept as")));
        auto store = SqliteLocalDatabase::open(fixture.path(), fixture.sessions);
        QVERIFY(store->recovery().has_value());
        const QString aside = store->recovery()->keptFile;
        // The kept file stays beside the store under its full name, with eight digits, a dash and
        // six digits added.
        QVERIFY2(QRegularExpression(QRegularExpression::escape(fixture.path()) + QStringLiteral("\\.damaged-\\d{8}-\\d{6}$"))
                     .match(aside)
                     .hasMatch(),
                 qPrintable(aside));
        QCOMPARE(readFile(aside), original);
        // Zero carried and zero unreadable could be taken for "nothing was lost". The fullyListed
        // flag is what tells that the sales could not be counted at all.
        QCOMPARE(store->recovery()->carriedSales, 0);
        QCOMPARE(store->recovery()->unreadableSales, 0);
        // Neither holds a list of sales that could be read.
        QVERIFY(!store->recovery()->fullyListed);

        QCOMPARE(runTask(store->pendingInvoiceCount()), 0);
        // The new store takes sales at once, and the reopening below finds no damage, so the
        // unusable file is dealt with a single time.
        runTask(store->enqueueInvoice(QStringLiteral("after"), QStringLiteral("{}")));
        store.reset();
        store = SqliteLocalDatabase::open(fixture.path(), fixture.sessions);
        QVERIFY(!store->recovery());
        QCOMPARE(outboxIds(runTask(store->pendingInvoices())), QStringList({"after"}));
    }

    // A recovery cut short after any change it makes on disk (the program dies there) goes on at
    // the next opening from where it stopped: every queued sale is in the store once, none is lost
    // or doubled, the damaged file is kept aside, and the marker is gone. So under the rules of
    // Windows too (no rename onto a file, none of a file held open), and for a store whose sales
    // were only in its "-wal" when it was damaged, as one left open by a program that died.
    void recoveryCutShortAnywhereLosesAndDoublesNoSale_data()
    {
        QTest::addColumn<bool>("windows");
        QTest::addColumn<bool>("salesInWal");
        QTest::newRow("sales in the file") << false << false;
        QTest::newRow("sales in the file, Windows rename rules") << true << false;
        QTest::newRow("sales only in the -wal") << false << true;
        QTest::newRow("sales only in the -wal, Windows rename rules") << true << true;
    }
    void recoveryCutShortAnywhereLosesAndDoublesNoSale()
    {
        QFETCH(bool, windows);
        QFETCH(bool, salesInWal);
        // A damaged store as the row says, with the queued sales of two shops; the shop's queued
        // ids for each, and the damaged file's bytes.
        struct Damaged {
            // Each shop's ids in sorted order, which is also how queuedNow lists them, so the two
            // maps can be compared directly.
            std::map<QString, QStringList> queued;
            QByteArray bytes;
        };
        // Builds the same damaged store afresh for each run. Its checks return only from the
        // lambda, so callers must ask currentTestFailed() before they go on.
        const auto damageStore = [salesInWal](StoreFixture& fixture, Damaged& damaged) {
            // For the log case the store is written under another name and copied later, while it
            // is still open.
            const QString live = salesInWal ? fixture.dir.filePath(QStringLiteral("live.sqlite")) : fixture.path();
            SqliteLocalDatabase::open(live, fixture.sessions)->prepareProductSearch();
            // The temporary store closes at the end of the statement, which folds the products
            // into the file. The page number read next is then right for the file itself, and the
            // sales queued afterwards stay the only content of the log.
            runTask(SqliteLocalDatabase::open(live, fixture.sessions)
                        ->upsertProducts({product("p1", "FEED-1", "Feed"), product("p2", "FEED-2", "Bran")}));
            const int productsPage = rootPageOf(live, QStringLiteral("products"));
            auto store = SqliteLocalDatabase::open(live, fixture.sessions);
            runTask(store->enqueueInvoice(StoreTenant{QStringLiteral("tenant-b")}, QStringLiteral("b-1"),
                                          QStringLiteral("{}")));
            for (int i = 0; i < 5; ++i)
                runTask(store->enqueueInvoice(QStringLiteral("a-%1").arg(i), QStringLiteral("{\"n\":%1}").arg(i)));
            runTask(store->markInvoiceFailed(QStringLiteral("a-1"), QStringLiteral("E: m")));
            // a-2 is synced and so is not expected after recovery. The queued ones are a-0, a-1,
            // a-3, a-4 and b-1, five in all, which is the number in the warning.
            runTask(store->markInvoiceSynced(QStringLiteral("a-2"), QStringLiteral("INV-2")));
            damaged.queued = {{QStringLiteral("tenant-a"), {"a-0", "a-1", "a-3", "a-4"}},
                              {QStringLiteral("tenant-b"), {"b-1"}}};
            if (salesInWal) {
                // Copied while the store is open: the sales are in the copy's "-wal" alone.
                QVERIFY(QDir().mkpath(QFileInfo(fixture.path()).absolutePath()));
                QVERIFY(QFile::copy(live, fixture.path()));
                QVERIFY(QFile::copy(live + QStringLiteral("-wal"), fixture.path() + QStringLiteral("-wal")));
                // Looks for an id in the raw bytes to prove the set-up: the sale is in the log and
                // not in the file. Without this the case could turn into the plain one unnoticed.
                QVERIFY(readFile(fixture.path() + QStringLiteral("-wal")).contains("a-3"));
                QVERIFY(!readFile(fixture.path()).contains("a-3"));
            }
            // Closed before the damage is done. When there is no copy, this is what moves the
            // sales from the log into the file.
            store.reset();
            damagePage(fixture.path(), productsPage);
            damaged.bytes = readFile(fixture.path());
        };
        // Uses all entries rather than the pending ones, so the failed a-1 counts and a synced a-2
        // that was carried by mistake would show. It signs in each shop in turn and leaves
        // tenant-a signed in.
        const auto queuedNow = [](StoreFixture& fixture, LocalDatabase& store) {
            std::map<QString, QStringList> queued;
            for (const char* tenant : {"tenant-a", "tenant-b"}) {
                fixture.signIn(QString::fromLatin1(tenant));
                std::vector<Json> rows = runTask(store.allOutboxEntries());
                sortById(rows);
                queued[QString::fromLatin1(tenant)] = outboxIds(rows);
            }
            fixture.signIn(QStringLiteral("tenant-a"));
            return queued;
        };
        // The seams let a test replace the rename and be called after each change on disk. Left as
        // they are, recovery uses its normal rename.
        RecoverySeams rules;
        if (windows)
            rules.rename = renameAsWindowsDoes;

        const QRegularExpression recoveryWarning(QStringLiteral("could not be used.*5 queued sale\\(s\\) were carried"));
        // How many changes a recovery makes that runs to its end.
        int changes = 0;
        {
            StoreFixture fixture;
            Damaged damaged;
            damageStore(fixture, damaged);
            QVERIFY(!QTest::currentTestFailed());
            RecoverySeams counting = rules;
            // Counts without throwing, so this recovery runs to its end under the same rename
            // rules as the later ones.
            counting.afterEachChange = [&changes] { ++changes; };
            QTest::ignoreMessage(QtWarningMsg, recoveryWarning);
            auto store = SqliteLocalDatabase::open(fixture.path(), fixture.sessions, counting);
            QVERIFY(store->recovery());
        }
        // Guards the loop: if the seam were no longer called, the count would be 0 and the test
        // would pass without cutting anything.
        QVERIFY2(changes >= 6, qPrintable(QString::number(changes)));

        // Dies once after the first change, once after the second, and so on to the last, each
        // time on a newly damaged store.
        for (int cut = 1; cut <= changes; ++cut) {
            const QByteArray at = QByteArray::number(cut);
            StoreFixture fixture;
            Damaged damaged;
            damageStore(fixture, damaged);
            QVERIFY(!QTest::currentTestFailed());
            RecoverySeams dying = rules;
            int made = 0;
            dying.afterEachChange = [&made, cut] {
                // Throws as the change numbered "cut" is reported, so that change is on disk and
                // the ones after it are not.
                if (++made == cut)
                    throw CutShort();
            };
            QVERIFY_THROWS_EXCEPTION(CutShort, SqliteLocalDatabase::open(fixture.path(), fixture.sessions, dying));
            // The count must stop at the cut. A higher one would mean that recovery went on
            // changing files after it was told to die.
            QCOMPARE(made, cut);

            // An expected warning that never comes fails the test, so it is announced only where
            // the second opening has recovery work left to report.
            if (cut < changes)
                QTest::ignoreMessage(QtWarningMsg, recoveryWarning);
            auto store = SqliteLocalDatabase::open(fixture.path(), fixture.sessions, rules);
            // The central check: each shop has exactly its queued sales. A lost one or one carried
            // twice would change a list.
            QVERIFY2(queuedNow(fixture, *store) == damaged.queued, at);
            // The marker and the half-built store must both be gone, or a later opening would take
            // them for an unfinished recovery.
            QVERIFY2(!QFileInfo::exists(fixture.path() + QStringLiteral(".recovery")), at);
            QVERIFY2(!QFileInfo::exists(fixture.path() + QStringLiteral(".recovering")), at);
            // The damaged file, with whatever side files it had, in one place aside.
            QStringList kept = QDir(QFileInfo(fixture.path()).absolutePath())
                                   .entryList({QStringLiteral("trovel.sqlite.damaged-*")}, QDir::Files);
            // Side files of the damaged store share its new name with "-wal" or "-shm" added. They
            // are left out so that the count is one per store put aside; two would mean that the
            // resumed recovery put it aside again.
            kept.removeIf([](const QString& name) { return name.endsWith(QLatin1String("-wal")) || name.endsWith(QLatin1String("-shm")); });
            QVERIFY2(kept.size() == 1, qPrintable(kept.join(QLatin1Char(' '))));
            if (cut < changes) {
                // Told at this opening; after the last change the earlier one told it already.
                QVERIFY2(store->recovery(), at);
                QCOMPARE(store->recovery()->carriedSales, 5);
                QVERIFY(QFileInfo::exists(store->recovery()->keptFile));
                if (!salesInWal)
                    QCOMPARE(readFile(store->recovery()->keptFile), damaged.bytes);
            } else {
                QVERIFY(!store->recovery());
            }
            // Sound from then on.
            store.reset();
            // One more opening shows that the resumed recovery left nothing to resume and that the
            // sales stay as they are.
            store = SqliteLocalDatabase::open(fixture.path(), fixture.sessions, rules);
            QVERIFY(!store->recovery());
            QVERIFY(queuedNow(fixture, *store) == damaged.queued);
        }
    }

    // A recovery cut short after its fresh store was complete, but before it took the path:
    // the next opening takes that store.
    void freshStoreOfACutShortRecoveryIsTaken()
    {
        StoreFixture fixture;
        // Builds a complete store directly under the recovery name, with nothing at the real path.
        // It is closed at the end of the statement, so it can be moved.
        runTask(SqliteLocalDatabase::open(fixture.path() + QStringLiteral(".recovering"), fixture.sessions)
                    ->enqueueInvoice(QStringLiteral("carried"), QStringLiteral("{}")));
        auto store = SqliteLocalDatabase::open(fixture.path(), fixture.sessions);
        // Had opening made a new empty store at the path instead, this sale would be missing from
        // the queue.
        QCOMPARE(outboxIds(runTask(store->pendingInvoices())), QStringList({"carried"}));
        QVERIFY(!QFileInfo::exists(fixture.path() + QStringLiteral(".recovering")));
    }

    void noStoreAtAllFailsLoudly()
    {
        StoreFixture fixture;
        const QString blocker = fixture.dir.filePath(QStringLiteral("plain-file"));
        // A plain file where a folder is needed: the folder for the store cannot be created below
        // it, whatever rights the user has.
        writeFile(blocker, "x");
        // Opening must throw rather than fall back to a store in memory, where sales would be lost
        // when the program ends.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 SqliteLocalDatabase::open(blocker + QStringLiteral("/sub/trovel.sqlite"), fixture.sessions));
    }

    void failedWriteReachesTheCaller()
    {
        StoreFixture fixture;
        auto store = SqliteLocalDatabase::open(fixture.path(), fixture.sessions);
        // Removes the table through a second connection while the store is open, so the store
        // finds out only when it next writes.
        runSql(fixture.path(), {QStringLiteral("DROP TABLE text_cache")});
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 runTask(store->setCache(QStringLiteral("locations"), QStringLiteral("[]"))));
    }
};

// Runs the three classes one after another, even if an earlier one fails, because each has to
// report its own results.
int main(int argc, char** argv)
{
    // Qt's SQL drivers and the waiting for processes need an application object, so it is made
    // before the first test and outlives the last.
    QCoreApplication app(argc, argv);
    int status = 0;
    LocalDatabaseContractTest contract;
    // qExec returns the number of failed tests. Combining the results with "or" keeps the exit
    // status non-zero once a class has failed, whatever the later ones return.
    status |= QTest::qExec(&contract, argc, argv);
    OutboxTimestampTest timestamp;
    status |= QTest::qExec(&timestamp, argc, argv);
    SqliteLocalDatabaseTest sqlite;
    status |= QTest::qExec(&sqlite, argc, argv);
    return status;
}

#include "test_local_database.moc"
