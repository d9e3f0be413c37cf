/*
 * Exercises the screen that lists sales recorded offline and sends them to the server. The Outbox
 * fixture joins an in-memory database, a session, services over a fake server and a window; a test
 * queues or marks rows first, then calls open(), and clicks sync or retry. In a run a sale is
 * first quoted and then invoiced, so holding a quote reply freezes the run at a known point.
 * Afterwards the tiles, the message bar, the stored rows and the recorded requests are compared
 * with what the run should have done.
 */
#include "core/local/in_memory_local_database.h"
#include "core/session/in_memory_key_value_store.h"
#include "core/session/secure_storage.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/ui/completion.h"
#include "core/ui/message_bar_host.h"
#include "core/ui/navigator.h"
#include "core/widgets/spinner.h"
#include "fake_api_server.h"
#include "features/sync/outbox_list.h"
#include "features/sync/outbox_screen.h"
#include "quiet_wait.h"
#include "root/root_services.h"
#include "run_task.h"
#include "test_app.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QThread>
#include <QToolButton>

#include <memory>
#include <optional>
#include <utility>

using namespace trovel;
using namespace trovel::test;

namespace {

const QString quotePath = QStringLiteral("/api/v1/pos/quote");
const QString invoicesPath = QStringLiteral("/api/v1/pos/invoices");

// Builds the stored text of a sale. With a line count of 2 it holds products p1 and p2 with a
// quantity of 1 each, which a tile shows as "2 item(s)".
QString payload(const QString& id, int lineCount = 1)
{
    Json lines = Json::array();
    for (int i = 1; i <= lineCount; ++i)
        lines.push_back({{"product_id", "p" + std::to_string(i)}, {"quantity", "1"}});
    Json sale = Json::object();
    sale["client_transaction_id"] = toStd(id);
    sale["location_id"] = "loc-1";
    sale["tender_method"] = "CASH";
    sale["customer_id"] = nullptr;
    sale["lines"] = lines;
    return fromStd(sale.dump());
}

QString saleId(int number) { return QStringLiteral("sale-%1").arg(number); }

// The outbox in memory, with queuing times a test may set, since the store stamps them itself.
class DatedOutbox : public InMemoryLocalDatabase {
public:
    using InMemoryLocalDatabase::InMemoryLocalDatabase;
    // Keyed by sale id. A value replaces created_at in what is read, not in the stored row, and
    // need not be a date at all. Ids not listed here keep the time the store gave them.
    QMap<QString, QString> createdAt;
    // When set, the next read takes the rows at once but answers only once this completes.
    std::optional<Completion<bool>> holdNext;

    QCoro::Task<std::vector<Json>> allOutboxEntries() override
    {
        // The rows are taken before any waiting, so a held read answers with the state of the
        // outbox at the time it began.
        std::vector<Json> rows = co_await InMemoryLocalDatabase::allOutboxEntries();
        if (holdNext) {
            // holdNext is emptied before the wait, so a read that starts meanwhile is not held.
            // The local copy stays tied to the test's Completion, whose complete() ends the wait.
            const Completion<bool> hold = *std::exchange(holdNext, std::nullopt);
            co_await hold;
        }
        for (Json& row : rows) {
            const QString id = fromStd(row["client_transaction_id"].get<std::string>());
            if (createdAt.contains(id))
                row["created_at"] = toStd(createdAt.value(id));
        }
        co_return rows;
    }
};

// A signed-in shop with the outbox screen open over a first route; its server accepts every
// sale unless a test scripts otherwise.
struct Outbox {
    // The order of declaration matters: the storage is built on secrets and the database on
    // sessions, and the services get both. Destruction runs the other way, starting with the
    // window.
    FakeApiServer server;
    InMemoryKeyValueStore secrets;
    SecureStorage storage{secrets};
    SessionHolder sessions;
    DatedOutbox database{sessions};
    std::unique_ptr<AppServices> services;
    TestWindow window;
    // Turns null when the screen is deleted, which the closing test waits for.
    QPointer<OutboxScreen> screen;

    // With reachable false the services get an address that refuses connections. The fake server
    // still runs, but the app does not talk to it.
    explicit Outbox(bool reachable = true)
    {
        server.listen();
        // Standing replies, used once the one-time replies of a test have run out.
        server.on("POST", quotePath, FakeReply::ok({{"grand_total", "100.00"}}));
        server.on("POST", invoicesPath, FakeReply::ok({{"invoice_number", "INV-9"}}));
        sessions.begin(SessionTokens{QStringLiteral("tenant-1"), QStringLiteral("access-1"), std::nullopt});
        services = std::make_unique<RootServices>(reachable ? server.baseUrl() : FakeApiServer::refusingBaseUrl(),
                                                 sessions, storage, database,
                                                 [] { return std::make_unique<InMemoryKeyValueStore>(); });
        window.navigator().push(new QWidget);
    }

    // Queued a few milliseconds apart, so that newest first is a real order.
    void queue(int count)
    {
        for (int i = 1; i <= count; ++i) {
            runTask(database.enqueueInvoice(saleId(i), payload(saleId(i))));
            QThread::msleep(3);
        }
    }

    // Kept apart from the constructor so that a test can queue and mark rows before the screen
    // first reads them. It returns after that first load has ended.
    void open()
    {
        screen = new OutboxScreen(*services);
        window.navigator().push(screen);
        QTRY_VERIFY(!screen->isLoading());
    }

    template <class T = QWidget>
    T* find(const QString& key) const
    {
        return screen->findChild<T*>(key);
    }
    // Null when the row has no tile, either because it is not in the outbox or because its batch
    // has not been made yet.
    QWidget* tile(const QString& id) const { return find(QStringLiteral("outbox_entry_") + id); }
    QString tileText(const QString& id, const char* part) const
    {
        QWidget* t = tile(id);
        const QLabel* label = t ? t->findChild<QLabel*>(QString::fromLatin1(part)) : nullptr;
        return label ? label->text() : QStringLiteral("<none>");
    }
    QToolButton* syncButton() const { return find<QToolButton>(QStringLiteral("outbox_sync_now_button")); }
    QString message()
    {
        const MessageBar* bar = window.messages().current();
        return bar ? bar->text : QString();
    }
    // Tile keys in the order the list shows them.
    QStringList listed() const
    {
        QStringList keys;
        const auto* list = find<QScrollArea>(QStringLiteral("outbox_entries_list"));
        // A missing list ends the loop at once and gives an empty result. Layout items without a
        // widget, such as stretches, are skipped.
        for (int i = 0; list && i < list->widget()->layout()->count(); ++i)
            if (QWidget* w = list->widget()->layout()->itemAt(i)->widget())
                keys.append(w->objectName());
        return keys;
    }
};

// Looks for an exact match, so pixels blended at the edge of a shape do not count; one pixel of
// the pure colour is enough.
bool imageHolds(const QImage& image, const QColor& colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour)
                return true;
    return false;
}

}  // namespace

class OutboxScreenTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { AppTheme::lightTheme().apply(*qApp); }

    void emptyOutboxHasNothingToSync()
    {
        Outbox outbox;
        outbox.open();
        const auto* empty = outbox.find(QStringLiteral("outbox_empty"));
        QVERIFY(empty);
        QStringList texts;
        for (const QLabel* label : empty->findChildren<QLabel*>())
            texts.append(label->text());
        QVERIFY(texts.contains("No offline sales queued"));
        QVERIFY(texts.contains("All locally recorded transactions are synced with the server."));
        QCOMPARE(outbox.syncButton()->toolTip(), "Sync now");
        outbox.window.saveScreenshot(QStringLiteral("outbox_empty"));

        QTest::mouseClick(outbox.syncButton(), Qt::LeftButton);
        QTRY_COMPARE(outbox.message(), "Nothing to sync");
        // Counts requests of any kind after a pause: with an empty outbox a click on sync must not
        // reach the network.
        QCOMPARE(countAfterDelays(outbox.server), 0);
    }

    void syncNowReportsTheOutcome_data()
    {
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<bool>("rejectSecond");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("secondTitle");
        // The last column is the title of the second sale, the one that fares differently in each
        // row: sent, rejected or left waiting.
        QTest::newRow("all sent") << true << false << "Synced 3 sale(s)" << "1 item(s) — SYNCED";
        QTest::newRow("one rejected") << true << true << "Synced 2 sale(s), 1 need review" << "1 item(s) — FAILED";
        QTest::newRow("offline") << false << false << "Still offline — nothing synced" << "1 item(s) — PENDING";
    }
    void syncNowReportsTheOutcome()
    {
        QFETCH(bool, reachable);
        QFETCH(bool, rejectSecond);
        QFETCH(QString, message);
        QFETCH(QString, secondTitle);
        Outbox outbox(reachable);
        if (rejectSecond) {
            // Sales go out oldest first, so the 422 meets sale-2 and the standing reply serves
            // sale-3. That makes 2 synced and 1 for review.
            outbox.server.once("POST", invoicesPath, FakeReply::ok({{"invoice_number", "INV-1"}}));
            outbox.server.once("POST", invoicesPath, FakeReply::error(422, "VALIDATION_ERROR", "Stock is short"));
        }
        outbox.queue(3);
        outbox.open();

        QTest::mouseClick(outbox.syncButton(), Qt::LeftButton);
        QTRY_COMPARE(outbox.message(), message);
        QVERIFY(!outbox.screen->isSyncing());
        // Being offline is not the sale's fault: it stays PENDING without an error text, ready for
        // the next run.
        QCOMPARE(outbox.tileText(saleId(2), "outbox_entry_title"), secondTitle);
        QCOMPARE(outbox.tileText(saleId(2), "outbox_entry_error"),
                 rejectSecond ? QStringLiteral("VALIDATION_ERROR: Stock is short") : QStringLiteral("<none>"));
    }

    void tilesShowEachRow()
    {
        // Remembers the default locale, which holds for the whole process and so has to be put
        // back for the other tests.
        const QLocale systemLocale;
        QLocale::setDefault(QLocale(QLocale::Tamil, QLocale::India));  // dates stay English
        Outbox outbox;
        runTask(outbox.database.enqueueInvoice(saleId(1), payload(saleId(1), 2)));
        QThread::msleep(3);
        runTask(outbox.database.enqueueInvoice(saleId(2), payload(saleId(2))));
        QThread::msleep(3);
        // Text that is not JSON has no lines to count, so its tile must appear with "0 item(s)"
        // and not be left out.
        runTask(outbox.database.enqueueInvoice(saleId(3), QStringLiteral("{not json")));
        runTask(outbox.database.markInvoiceSynced(saleId(2), QStringLiteral("INV-2")));
        runTask(outbox.database.markInvoiceFailed(saleId(3), QStringLiteral("VALIDATION_ERROR: Unknown product")));
        // Times with three and with six digits after the second must both be understood. The third
        // value cannot be read as a date and gives an empty date text.
        outbox.database.createdAt = {{saleId(1), "2025-03-05T15:07:00.123"},
                                     {saleId(2), "2025-12-25T09:05:00.000123"},
                                     {saleId(3), "not a date"}};
        outbox.open();
        // Put back after open(), since the tiles and their date texts are made during the load.
        QLocale::setDefault(systemLocale);

        // The count covers the three rows whatever their status, the synced one included.
        QCOMPARE(outbox.find<QLabel>(QStringLiteral("outbox_header_count"))->text(),
                 "3 queued transaction(s) requiring sync or review");
        QCOMPARE(outbox.listed(), QStringList({"outbox_entry_sale-3", "outbox_entry_sale-2", "outbox_entry_sale-1"}));

        QCOMPARE(outbox.tileText(saleId(1), "outbox_entry_title"), "2 item(s) — PENDING");
        QCOMPARE(outbox.tileText(saleId(2), "outbox_entry_title"), "1 item(s) — SYNCED");
        QCOMPARE(outbox.tileText(saleId(3), "outbox_entry_title"), "0 item(s) — FAILED");
        // 15:07 becomes 3:07 PM, and day 5 is written with two digits.
        QCOMPARE(outbox.tileText(saleId(1), "outbox_entry_date"), "05 Mar 2025, 3:07 PM");
        QCOMPARE(outbox.tileText(saleId(2), "outbox_entry_date"), "25 Dec 2025, 9:05 AM");
        QCOMPARE(outbox.tileText(saleId(3), "outbox_entry_date"), "");
        QCOMPARE(outbox.tileText(saleId(3), "outbox_entry_error"), "VALIDATION_ERROR: Unknown product");
        QCOMPARE(outbox.tileText(saleId(1), "outbox_entry_error"), "<none>");

        // Trailing: Retry on the failed row only, the invoice number on the synced one.
        QVERIFY(outbox.find<QPushButton>(QStringLiteral("outbox_retry_sale-3")));
        // The pattern finds Retry buttons of whatever sale, so a stray one on the pending or the
        // synced row would raise the count.
        QCOMPARE(outbox.screen->findChildren<QPushButton*>(QRegularExpression("^outbox_retry_")).size(), 1);
        QCOMPARE(outbox.tileText(saleId(2), "outbox_invoice_chip"), "INV-2");
        QCOMPARE(outbox.tileText(saleId(1), "outbox_invoice_chip"), "<none>");

        const struct {
            QString id;
            QColor accent;
            QColor tint;
        } looks[] = {{saleId(1), AppColors::pending, AppColors::pendingLight},
                     {saleId(2), AppColors::success, AppColors::successLight},
                     {saleId(3), AppColors::error, AppColors::errorLight}};
        for (const auto& look : looks) {
            QWidget* square = outbox.tile(look.id)->findChild<QWidget*>(QStringLiteral("outbox_status_icon"));
            const QImage image = square->grab().toImage();
            // A point at the top edge, halfway across, lies clear of the icon and shows the tint
            // behind it. The accent is then searched for in the whole square.
            QCOMPARE(image.pixelColor(image.width() / 2, 1), look.tint);
            QVERIFY2(imageHolds(image, look.accent), qPrintable(look.id));
        }
        outbox.window.saveScreenshot(QStringLiteral("outbox_rows"));
    }

    // A queued split shows its tenders in their order, and a credit override its reason.
    void tilesShowASplitsTendersAndAnOverridesReason()
    {
        Outbox outbox;
        // Starts from an ordinary payload and adds to it, so the sale differs from a plain one in
        // nothing but the fields under test.
        Json split = Json::parse(toStd(payload(saleId(1), 2)));
        // The amount "680.5" must be shown as ₹680.50, with two decimals like the other.
        split["tenders"] = Json::array({{{"method", "CASH"}, {"amount", "500.00"}}, {{"method", "UPI"}, {"amount", "680.5"}}});
        split["override_credit_limit"] = true;
        split["override_reason"] = "Known buyer";
        Json credit = Json::parse(toStd(payload(saleId(2))));
        credit["tender_method"] = "CREDIT";
        // An override without a reason: the tile shows the bare label, with no colon after it. A
        // single CREDIT tender is not a split and gets no tender line.
        credit["override_credit_limit"] = true;
        runTask(outbox.database.enqueueInvoice(saleId(1), fromStd(split.dump())));
        runTask(outbox.database.enqueueInvoice(saleId(2), fromStd(credit.dump())));
        // A plain sale has neither, so neither label may exist on its tile.
        runTask(outbox.database.enqueueInvoice(saleId(3), payload(saleId(3))));
        outbox.open();

        QCOMPARE(outbox.tileText(saleId(1), "outbox_entry_title"), "2 item(s) — PENDING");
        QCOMPARE(outbox.tileText(saleId(1), "outbox_entry_tenders"), "Split: CASH ₹500.00 · UPI ₹680.50");
        QCOMPARE(outbox.tileText(saleId(1), "outbox_entry_override"), "Credit limit override: Known buyer");
        QCOMPARE(outbox.tileText(saleId(2), "outbox_entry_tenders"), "<none>");
        QCOMPARE(outbox.tileText(saleId(2), "outbox_entry_override"), "Credit limit override");
        QCOMPARE(outbox.tileText(saleId(3), "outbox_entry_tenders"), "<none>");
        QCOMPARE(outbox.tileText(saleId(3), "outbox_entry_override"), "<none>");
        outbox.window.saveScreenshot(QStringLiteral("outbox_split_and_override"));
    }

    // The outbox of a long outage opens with a first batch of tiles and makes the next as the
    // list is scrolled to its end, until every row has its tile.
    void aLongOutboxMakesItsTilesAsItIsScrolled()
    {
        // Two full batches and 10 rows more, so the last batch is a partial one. If a batch were
        // 50, there would be 110 rows and the tile count would go 50, 100, 110.
        constexpr int rows = 2 * int(OutboxList::rowsPerBatch) + 10;
        Outbox outbox;
        for (int i = 1; i <= rows; ++i)
            runTask(outbox.database.enqueueInvoice(saleId(i), payload(saleId(i))));
        outbox.open();
        QCOMPARE(outbox.find<QLabel>(QStringLiteral("outbox_header_count"))->text(),
                 QStringLiteral("%1 queued transaction(s) requiring sync or review").arg(rows));
        const auto tiles = [&outbox] {
            // The sale prefix keeps out other widgets whose names also start with outbox_entry,
            // such as the labels inside a tile.
            return outbox.screen->findChildren<QWidget*>(QRegularExpression(QStringLiteral("^outbox_entry_sale-"))).size();
        };
        QCOMPARE(tiles(), qsizetype(OutboxList::rowsPerBatch));

        QScrollBar* bar = outbox.find<QScrollArea>(QStringLiteral("outbox_entries_list"))->verticalScrollBar();
        int laidOut = 0;  // the end of the scroll range for the tiles made so far
        for (int batch = 1; batch * int(OutboxList::rowsPerBatch) < rows; ++batch) {
            // The scroll range grows when the new tiles have been laid out, which takes a turn of
            // the event loop. Scrolling before that would set the value the bar already has, and
            // nothing would happen.
            QTRY_VERIFY(bar->maximum() > laidOut);
            laidOut = bar->maximum();
            bar->setValue(laidOut);
            // Reaching the end makes the next batch within setValue(), so no waiting is needed.
            // The minimum caps the last, partial batch.
            QCOMPARE(tiles(), qsizetype(std::min(rows, (batch + 1) * int(OutboxList::rowsPerBatch))));
        }
        QCOMPARE(tiles(), qsizetype(rows));
        // Counts the tiles that are in the list's layout, where the check above counts those found
        // anywhere on the screen.
        QCOMPARE(outbox.listed().size(), qsizetype(rows));
    }

    void syncingHoldsTheButtonUntilTheRunEnds()
    {
        Outbox outbox;
        FakeReply held = FakeReply::ok({{"grand_total", "100.00"}});
        // The quote is the first request of a run, so holding it keeps the run open for the checks
        // that follow.
        held.hold = true;
        outbox.server.once("POST", quotePath, held);
        outbox.queue(1);
        outbox.open();

        QTest::mouseClick(outbox.syncButton(), Qt::LeftButton);
        QVERIFY(outbox.server.waitForRequests(1));
        QVERIFY(!outbox.syncButton()->isEnabled());
        // The icon is taken away while the spinner turns, so the two are not drawn over each
        // other. Both changes must be undone when the run ends.
        QVERIFY(outbox.syncButton()->icon().isNull());
        QVERIFY(outbox.syncButton()->findChild<Spinner*>()->isVisible());
        // Seen on the white bar: drawn like the bar's icons.
        QCOMPARE(outbox.syncButton()->findChild<Spinner*>()->color(), AppColors::mainText);

        outbox.server.releaseHeld();
        QTRY_COMPARE(outbox.message(), "Synced 1 sale(s)");
        QVERIFY(outbox.syncButton()->isEnabled());
        QVERIFY(!outbox.syncButton()->icon().isNull());
        QVERIFY(!outbox.syncButton()->findChild<Spinner*>()->isVisible());
        QCOMPARE(outbox.tileText(saleId(1), "outbox_invoice_chip"), "INV-9");
    }

    void retryQueuesTheRowAgainAndSyncs()
    {
        Outbox outbox;
        outbox.queue(1);
        // Marked before open(), because the Retry button belongs to a failed row and has to be
        // there from the first load.
        runTask(outbox.database.markInvoiceFailed(saleId(1), QStringLiteral("VALIDATION_ERROR: Stock is short")));
        FakeReply held = FakeReply::ok({{"grand_total", "100.00"}});
        held.hold = true;
        outbox.server.once("POST", quotePath, held);
        outbox.open();

        QTest::mouseClick(outbox.find<QPushButton>(QStringLiteral("outbox_retry_sale-1")), Qt::LeftButton);
        QVERIFY(outbox.server.waitForRequests(1));
        // The run is still held at its quote, so this shows that the row was put back and its tile
        // redrawn before the sale was sent.
        QCOMPARE(outbox.tileText(saleId(1), "outbox_entry_title"), "1 item(s) — PENDING");
        QCOMPARE(outbox.tileText(saleId(1), "outbox_entry_error"), "<none>");
        QVERIFY(outbox.screen->isSyncing());

        outbox.server.releaseHeld();
        QTRY_COMPARE(outbox.message(), "Synced 1 sale(s)");
        QCOMPARE(outbox.tileText(saleId(1), "outbox_entry_title"), "1 item(s) — SYNCED");
        QCOMPARE(outbox.server.countOf("POST", invoicesPath), 1);
        // The old error must be gone from the stored row as well as from the tile; Json() is the
        // null value.
        QCOMPARE(runTask(outbox.database.allOutboxEntries()).at(0)["last_error"], Json());
    }

    // Retry pressed while a run is under way: the sale put back goes out right after that run,
    // and the message tells what was sent.
    void retryDuringARunSendsTheSale()
    {
        Outbox outbox;
        outbox.queue(2);
        // Leaves sale-2 as the one pending sale, so the run started below is at work on sale-2
        // while sale-1 waits for its retry.
        runTask(outbox.database.markInvoiceFailed(saleId(1), QStringLiteral("VALIDATION_ERROR: Stock is short")));
        FakeReply held = FakeReply::ok({{"grand_total", "100.00"}});
        held.hold = true;
        outbox.server.once("POST", quotePath, held);
        outbox.open();

        QTest::mouseClick(outbox.syncButton(), Qt::LeftButton);
        QVERIFY(outbox.server.waitForRequests(1));
        QTest::mouseClick(outbox.find<QPushButton>(QStringLiteral("outbox_retry_sale-1")), Qt::LeftButton);
        // Waits until sale-1 is pending again before the held quote is released, so the retry
        // surely falls within the run.
        QTRY_COMPARE(outbox.tileText(saleId(1), "outbox_entry_title"), "1 item(s) — PENDING");
        outbox.server.releaseHeld();

        QTRY_COMPARE(outbox.tileText(saleId(1), "outbox_entry_title"), "1 item(s) — SYNCED");
        QTRY_VERIFY(!outbox.screen->isSyncing());
        // One message sums up both passes: sale-2 from the first and sale-1 from the one after it.
        QCOMPARE(outbox.message(), "Synced 2 sale(s)");
        QCOMPARE(outbox.server.countOf("POST", invoicesPath), 2);
    }

    // A saved sale that cannot be read is set aside with its reason; the others are still sent.
    void unreadableSaleIsSetAsideWithItsReason()
    {
        Outbox outbox;
        // Queued first, so the run meets the unreadable sale before the good one and has to get
        // past it.
        runTask(outbox.database.enqueueInvoice(saleId(1), QStringLiteral("{not json")));
        QThread::msleep(3);
        runTask(outbox.database.enqueueInvoice(saleId(2), payload(saleId(2))));
        outbox.open();

        QTest::mouseClick(outbox.syncButton(), Qt::LeftButton);
        // The unreadable sale counts among those that need review, just as one the server rejected
        // would.
        QTRY_COMPARE(outbox.message(), "Synced 1 sale(s), 1 need review");
        QCOMPARE(outbox.tileText(saleId(1), "outbox_entry_title"), "0 item(s) — FAILED");
        QCOMPARE(outbox.tileText(saleId(1), "outbox_entry_error"), "Saved sale data cannot be read");
        QVERIFY(outbox.find<QPushButton>(QStringLiteral("outbox_retry_sale-1")));
        QCOMPARE(outbox.tileText(saleId(2), "outbox_entry_title"), "1 item(s) — SYNCED");
    }

    // A run that fails with something other than an ApiError shows the error bar, and the
    // screen shows what the run did before it stopped and can sync again.
    void unreadableReplyEndsSyncingWithTheErrorBar()
    {
        Outbox outbox;
        outbox.queue(2);
        // The first sale gets a proper quote. The second gets a successful reply without
        // grand_total, which fails while being read and not as a refusal by the server.
        outbox.server.once("POST", quotePath, FakeReply::ok({{"grand_total", "100.00"}}));
        outbox.server.once("POST", quotePath, FakeReply::ok({{"total", "100.00"}}));
        outbox.open();

        // Expects the warning as well as muting it: the test fails if no message matching the
        // pattern is printed.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Uncaught error: .*grand_total"));
        QTest::mouseClick(outbox.syncButton(), Qt::LeftButton);
        QTRY_VERIFY(outbox.message().startsWith("Unexpected error: "));
        QVERIFY(!outbox.screen->isSyncing());
        QVERIFY(outbox.syncButton()->isEnabled());
        QCOMPARE(outbox.tileText(saleId(1), "outbox_entry_title"), "1 item(s) — SYNCED");
        // The sale at which the run broke off stays PENDING and not FAILED, so a later sync takes
        // it up again.
        QCOMPARE(outbox.tileText(saleId(2), "outbox_entry_title"), "1 item(s) — PENDING");
    }

    void closingDuringARunLetsTheRunFinish()
    {
        Outbox outbox;
        FakeReply held = FakeReply::ok({{"grand_total", "100.00"}});
        held.hold = true;
        outbox.server.once("POST", quotePath, held);
        outbox.queue(1);
        outbox.open();

        QTest::mouseClick(outbox.syncButton(), Qt::LeftButton);
        QVERIFY(outbox.server.waitForRequests(1));
        outbox.window.navigator().pop();
        // The screen must really be deleted before the reply is released, so that the run finishes
        // with no screen to report to.
        QTRY_VERIFY(!outbox.screen);
        outbox.server.releaseHeld();
        // The second request is the invoice, so the run went on past the quote after the screen
        // was gone.
        QVERIFY(outbox.server.waitForRequests(2));
        // Asks the database itself, since there are no tiles left to look at. The macro runs the
        // query anew on each try.
        QTRY_COMPARE(runTask(outbox.database.pendingInvoiceCount()), 0);
        QCOMPARE(outbox.message(), QString());
    }

    void refreshReadsTheOutboxAgain()
    {
        Outbox outbox;
        outbox.open();
        QVERIFY(!outbox.tile(saleId(1)));
        outbox.queue(1);
        // F5 is sent as a key press, and a shortcut is matched in the active window, so the window
        // is made active first.
        outbox.window.window().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&outbox.window.window()));
        QTest::keyClick(outbox.screen, Qt::Key_F5);
        QTRY_VERIFY(outbox.tile(saleId(1)));
        // The numbering starts at 1 again, so sale-2 is the id that was not there before and the
        // one to look for.
        outbox.queue(2);
        QTest::mouseClick(outbox.find<QToolButton>(QStringLiteral("outbox_refresh_button")), Qt::LeftButton);
        QTRY_VERIFY(outbox.tile(saleId(2)));
    }

    void anOlderReadAnsweredLateIsDropped()
    {
        Outbox outbox;
        outbox.open();
        // Stands for the answer of the first refresh, which the test lets through after the second
        // has been shown.
        Completion<bool> older;
        const auto shown = [&outbox] {
            QWidget* tile = outbox.tile(saleId(1));
            return tile && tile->isVisibleTo(outbox.screen);
        };
        // Applies to the next read alone. The first refresh takes its rows while the outbox is
        // still empty and then waits; the second is not held and finds sale-1.
        outbox.database.holdNext = older;
        QTest::mouseClick(outbox.find<QToolButton>(QStringLiteral("outbox_refresh_button")), Qt::LeftButton);
        outbox.queue(1);
        QTest::mouseClick(outbox.find<QToolButton>(QStringLiteral("outbox_refresh_button")), Qt::LeftButton);
        QTRY_VERIFY(shown());
        // Loading has ended although the older read is still out, so its late answer must not be
        // waited for.
        QVERIFY(!outbox.screen->isLoading());
        older.complete(true);
        // Lets the older read carry on with its empty rows. Were they accepted, the tile of sale-1
        // would disappear and the checks below would fail.
        QCoreApplication::processEvents();
        QVERIFY(shown());
        QVERIFY(!outbox.screen->isLoading());
    }
};

QTEST_MAIN(OutboxScreenTest)
#include "test_outbox_screen.moc"
