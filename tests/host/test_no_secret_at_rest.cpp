// A whole session, shop and console, against the demo server: no token, password or pairing code,
// as it is or base64, hex, percent or UTF-16 encoded, reaches the program's log output or any file
// it writes under its data, config and cache folders, its home or its temp folder. Once over the real secret service (inside with_secret_service.sh, which sets
// TROVEL_SECRET_SERVICE) and once over the memory fallback, which writes no secret at all.
#include "core/api/api_client.h"
#include "core/devices/device_api.h"
#include "core/ids/uuid.h"
#include "core/local/sqlite_local_database.h"
#include "core/session/auth_session.h"
#include "core/session/memory_fallback_key_value_store.h"
#include "core/session/platform_secure_key_value_store.h"
#include "core/session/secure_storage.h"
#include "core/sync/sync_service.h"
#include "demo_server.h"
#include "failing_secure_storage.h"
#include "features/platform/platform_api.h"
#include "features/platform/platform_api_client.h"
#include "features/pos/pos_api.h"
#include "run_task.h"
#include "secure_storage/keychain_secure_storage.h"

#include <QDirIterator>
#include <QMutex>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

namespace trovel {
namespace {

// Appended from the message handler, which runs on whichever thread logs.
QMutex loggedLinesLock;
QStringList loggedLines;
QtMessageHandler earlierHandler = nullptr;

void keepLogLine(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    {
        const QMutexLocker locked(&loggedLinesLock);
        loggedLines << text;
    }
    earlierHandler(type, context, text);
}

// Every file under the folder, with its bytes.
std::vector<std::pair<QString, QByteArray>> filesUnder(const QString& folder)
{
    std::vector<std::pair<QString, QByteArray>> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            files.emplace_back(file.fileName(), file.readAll());
    }
    return files;
}

QByteArray utf16(const QString& text)
{
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

// The base64 characters that stand for the secret wherever it falls in a longer encoded run: for
// each of the three offsets it may start at, only the characters made of its own bits.
QList<QByteArray> base64Runs(const QByteArray& secret)
{
    QList<QByteArray> runs;
    for (const auto alphabet : {QByteArray::Base64Encoding, QByteArray::Base64UrlEncoding}) {
        for (int offset = 0; offset < 3; ++offset) {
            const QByteArray shifted = QByteArray(offset, '\0') + secret;
            const QByteArray encoded = shifted.toBase64(alphabet | QByteArray::OmitTrailingEquals);
            const qsizetype first = (offset * 8 + 5) / 6;
            const qsizetype last = shifted.size() * 8 / 6;  // past the last character of whole bits
            runs << encoded.mid(first, last - first);
        }
    }
    return runs;
}

// Every form a secret could be written in: as it is, UTF-16, base64, hex and percent-encoded.
QList<QByteArray> writtenForms(const QString& secret)
{
    const QByteArray bytes = secret.toUtf8();
    QList<QByteArray> forms{bytes, utf16(secret), bytes.toHex(), bytes.toHex().toUpper(), QUrl::toPercentEncoding(secret)};
    forms << base64Runs(bytes);
    return forms;
}

}  // namespace

class TestNoSecretAtRest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_home;

private Q_SLOTS:
    void initTestCase()
    {
        // The program's own folders, its home and its temp folder, apart from the keyring the
        // secret service keeps: everything it may write lands under m_home, which is searched.
        QVERIFY(m_home.isValid());
        qputenv("XDG_CONFIG_HOME", m_home.filePath(QStringLiteral("config")).toUtf8());
        qputenv("XDG_CACHE_HOME", m_home.filePath(QStringLiteral("cache")).toUtf8());
        for (const char* folder : {"home", "tmp"})
            QVERIFY(QDir(m_home.path()).mkpath(QString::fromLatin1(folder)));
        qputenv("HOME", m_home.filePath(QStringLiteral("home")).toUtf8());
        qputenv("TMPDIR", m_home.filePath(QStringLiteral("tmp")).toUtf8());
        QCOMPARE(QDir::homePath(), m_home.filePath(QStringLiteral("home")));
        QCOMPARE(QDir::tempPath(), m_home.filePath(QStringLiteral("tmp")));
        QStandardPaths::setTestModeEnabled(false);
        earlierHandler = qInstallMessageHandler(keepLogLine);
    }

    void cleanupTestCase() { qInstallMessageHandler(earlierHandler); }

    void wholeSessionLeavesNoSecret_data()
    {
        QTest::addColumn<bool>("secretService");
        QTest::newRow("secret service") << true;
        QTest::newRow("memory fallback") << false;
    }
    void wholeSessionLeavesNoSecret()
    {
        QFETCH(bool, secretService);
        if (secretService && !qEnvironmentVariableIsSet("TROVEL_SECRET_SERVICE"))
            QSKIP("needs the secret service of with_secret_service.sh");
        const QString dataHome = m_home.filePath(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-'));
        qputenv("XDG_DATA_HOME", dataHome.toUtf8());
        {
            const QMutexLocker locked(&loggedLinesLock);
            loggedLines.clear();
        }

        demo::DemoServer server;
        QVERIFY(server.listen() != 0);
        KeychainSecureStorage keychain;
        test::FailingSecureStorage locked;
        SecureStoragePlatform& platform = secretService ? static_cast<SecureStoragePlatform&>(keychain) : locked;
        MemoryFallbackKeyValueStore store(std::make_unique<PlatformSecureKeyValueStore>(platform));
        SecureStorage storage(store);
        QString pairingCode;
        QString queuedSale;
        {
            auto outbox = SqliteLocalDatabase::open(defaultLocalDatabasePath(), storage);
            ApiClient api(server.baseUrl(), storage);
            AuthSession session(api, storage);
            QVERIFY(test::runTask(session.login(QStringLiteral("owner"), QStringLiteral("Owner@123"))));

            // A sale queued offline and synced, then a request that meets an expired token.
            queuedSale = newUuidV4();
            const Json sale{{"client_transaction_id", toStd(queuedSale)}, {"location_id", "loc-shop"},
                            {"tender_method", "CASH"}, {"customer_id", nullptr},
                            {"lines", {{{"product_id", "prod-maize"}, {"quantity", "1"}}}}};
            test::runTask(outbox->enqueueInvoice(queuedSale, QString::fromUtf8(toJsonBytes(sale))));
            SyncService sync(api, *outbox);
            QCOMPARE(test::runTask(sync.syncPendingInvoices()).synced, 1);
            server.expireAccessTokens();
            QVERIFY(!test::runTask(PosApi(api).listLocations()).empty());
            pairingCode = test::runTask(DeviceApi(api).generatePairingCode()).code;
            test::runTask(session.logout());

            PlatformApiClient console(server.baseUrl(), store);
            test::runTask(console.login(QStringLiteral("superadmin"), QStringLiteral("Admin@123")));
            QVERIFY(test::runTask(PlatformApi(console).listAuditLogs({})).total > 0);
            test::runTask(console.logout());
        }
        QCOMPARE(store.inMemory(), !secretService);

        QStringList secrets = server.issuedTokens();
        QVERIFY(secrets.size() >= 6);  // two shop sessions' pairs at least, and the console's
        secrets << QStringLiteral("Owner@123") << QStringLiteral("Admin@123") << pairingCode;

        QList<QByteArray> forms;
        for (const QString& secret : secrets)
            forms << writtenForms(secret);

        const auto files = filesUnder(m_home.path());
        bool storeSeen = false;
        for (const auto& [name, bytes] : files) {
            storeSeen = storeSeen || bytes.contains(queuedSale.toUtf8());
            for (const QByteArray& form : std::as_const(forms))
                QVERIFY2(!bytes.contains(form), qPrintable(name + QStringLiteral(" holds a secret as ") + form));
        }
        QVERIFY2(storeSeen, "the local store was not among the files looked through");
        QStringList lines;
        {
            const QMutexLocker locked(&loggedLinesLock);
            lines = loggedLines;
        }
        for (const QString& line : std::as_const(lines)) {
            const QByteArray logged = line.toUtf8();
            for (const QByteArray& form : std::as_const(forms))
                QVERIFY2(!logged.contains(form), qPrintable(QStringLiteral("logged: ") + line));
        }
    }
};

}  // namespace trovel

QTEST_GUILESS_MAIN(trovel::TestNoSecretAtRest)
#include "test_no_secret_at_rest.moc"
