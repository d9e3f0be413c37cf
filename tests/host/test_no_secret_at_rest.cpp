// A whole session, shop and console, against the demo server: no token, password or pairing code,
// as it is or base64, hex, percent or UTF-16 encoded, reaches the program's log output or any file
// it writes under its data, config and cache folders, its home, its temp folder or its working
// folder. Once over the real secret service (inside with_secret_service.sh, which sets
// TROVEL_SECRET_SERVICE) and once over the memory fallback, which writes no secret at all. The
// search itself is shown to find a planted secret in every form, and names where it found one,
// never the secret.
#include "core/api/api_client.h"
#include "core/devices/device_api.h"
#include "core/ids/uuid.h"
#include "core/local/sqlite_local_database.h"
#include "core/session/auth_session.h"
#include "core/session/memory_fallback_key_value_store.h"
#include "core/session/platform_secure_key_value_store.h"
#include "core/session/secure_storage.h"
#include "demo_server.h"
#include "failing_secure_storage.h"
#include "features/platform/platform_api.h"
#include "features/platform/platform_api_client.h"
#include "run_task.h"
#include "secure_storage/keychain_secure_storage.h"
#include "shared/sales/pos_api.h"
#include "shared/sales/sync_service.h"

#include <QDirIterator>
#include <QMutex>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <algorithm>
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

// One way a secret could be written, by name, so a finding can say how without saying what.
struct WrittenForm {
    QString name;
    QByteArray bytes;
};

// Every form a secret could be written in: as it is, UTF-16, base64, hex and percent-encoded.
QList<WrittenForm> writtenForms(const QString& secret)
{
    const QByteArray bytes = secret.toUtf8();
    QList<WrittenForm> forms{{QStringLiteral("as it is"), bytes},
                             {QStringLiteral("UTF-16"), utf16(secret)},
                             {QStringLiteral("hex"), bytes.toHex()},
                             {QStringLiteral("upper-case hex"), bytes.toHex().toUpper()},
                             {QStringLiteral("percent-encoded"), QUrl::toPercentEncoding(secret)}};
    const QList<QByteArray> runs = base64Runs(bytes);
    for (qsizetype run = 0; run < runs.size(); ++run)
        forms.push_back({QStringLiteral("base64%1 at offset %2").arg(run < 3 ? "" : " for URLs").arg(run % 3), runs[run]});
    return forms;
}

// The secret planted to prove the search, in each form as written out by hand or by an encoder
// of its own: base64 whole, after 0, 1 and 2 other bytes, in both alphabets.
const QString plantedSecret = QStringLiteral("Planted@Secret-42");

QList<WrittenForm> plantedForms()
{
    QList<WrittenForm> planted{
        {QStringLiteral("as it is"), "Planted@Secret-42"},
        {QStringLiteral("UTF-16"), QByteArray("P\0l\0a\0n\0t\0e\0d\0@\0S\0e\0c\0r\0e\0t\0-\0" "4\0" "2\0", 34)},
        {QStringLiteral("hex"), "506c616e746564405365637265742d3432"},
        {QStringLiteral("upper-case hex"), "506C616E746564405365637265742D3432"},
        {QStringLiteral("percent-encoded"), "Planted%40Secret-42"}};
    for (const auto alphabet : {QByteArray::Base64Encoding, QByteArray::Base64UrlEncoding}) {
        for (int offset = 0; offset < 3; ++offset)
            planted.push_back({QStringLiteral("whole base64 after %1 byte(s)").arg(offset),
                               (QByteArray(offset, 'x') + plantedSecret.toUtf8()).toBase64(alphabet)});
    }
    return planted;
}

// A secret to look for, by what it is.
struct KnownSecret {
    QString what;
    QString text;
};

// Where any secret stands in the files or the log lines, each place as "<where> holds <what> <how>".
QStringList placesHolding(const QList<KnownSecret>& secrets, const std::vector<std::pair<QString, QByteArray>>& files,
                          const QStringList& lines)
{
    QStringList places;
    for (const KnownSecret& secret : secrets) {
        for (const WrittenForm& form : writtenForms(secret.text)) {
            for (const auto& [name, bytes] : files) {
                if (bytes.contains(form.bytes))
                    places << QStringLiteral("%1 holds %2 %3").arg(name, secret.what, form.name);
            }
            for (qsizetype line = 0; line < lines.size(); ++line) {
                if (lines[line].toUtf8().contains(form.bytes))
                    places << QStringLiteral("log line %1 holds %2 %3").arg(line).arg(secret.what, form.name);
            }
        }
    }
    return places;
}

QStringList loggedSoFar()
{
    const QMutexLocker locked(&loggedLinesLock);
    return loggedLines;
}

}  // namespace

class TestNoSecretAtRest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_home;
    QString m_workingFolder;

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
        // A file written under a relative name lands in the working folder: searched too.
        m_workingFolder = QDir::currentPath();
        QVERIFY(QDir(m_home.path()).mkpath(QStringLiteral("work")));
        QVERIFY(QDir::setCurrent(m_home.filePath(QStringLiteral("work"))));
        QStandardPaths::setTestModeEnabled(false);
        earlierHandler = qInstallMessageHandler(keepLogLine);
    }

    void cleanupTestCase()
    {
        qInstallMessageHandler(earlierHandler);
        QDir::setCurrent(m_workingFolder);
    }

    // The search finds a secret planted once in each form, in a file under the home and in a log
    // line, and says where and how without the secret itself.
    void theSearchFindsEveryForm()
    {
        const QList<WrittenForm> forms = plantedForms();
        QTemporaryDir folder(m_home.filePath(QStringLiteral("planted-XXXXXX")));
        QVERIFY(folder.isValid());
        QStringList lines;
        for (qsizetype form = 0; form < forms.size(); ++form) {
            QFile file(folder.filePath(QStringLiteral("form-%1").arg(form)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("before " + forms[form].bytes + " after");
            // A log line is text: its UTF-8 never holds the UTF-16 form, which stands in a file only.
            if (forms[form].name != QLatin1String("UTF-16"))
                lines << QStringLiteral("logged ") + QString::fromLatin1(forms[form].bytes) + QStringLiteral(" here");
        }
        const QStringList places =
            placesHolding({{QStringLiteral("the planted secret"), plantedSecret}}, filesUnder(folder.path()), lines);
        const auto foundAt = [&places](const QString& where) {
            return std::any_of(places.begin(), places.end(),
                               [&where](const QString& place) { return place.startsWith(where + " holds "); });
        };
        for (qsizetype form = 0; form < forms.size(); ++form)
            QVERIFY2(foundAt(folder.filePath(QStringLiteral("form-%1").arg(form))), qPrintable(forms[form].name));
        for (qsizetype line = 0; line < lines.size(); ++line)
            QVERIFY2(foundAt(QStringLiteral("log line %1").arg(line)), qPrintable(QString::number(line)));
        for (const QString& place : places)
            QVERIFY2(!place.contains(plantedSecret), "a finding names the secret");
    }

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
        SessionHolder sessions;
        QString pairingCode;
        QString queuedSale;
        {
            auto outbox = SqliteLocalDatabase::open(defaultLocalDatabasePath(), sessions);
            ApiClient api(server.baseUrl(), sessions, storage);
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
            pairingCode = test::runTask(DeviceApi(api).generatePairingCode(QStringLiteral("pair-1"))).code;
            test::runTask(session.logout());

            PlatformApiClient console(server.baseUrl(), store);
            test::runTask(console.login(QStringLiteral("superadmin"), QStringLiteral("Admin@123")));
            QVERIFY(test::runTask(PlatformApi(console).listAuditLogs({})).total > 0);
            test::runTask(console.logout());
        }
        QCOMPARE(store.inMemory(), !secretService);

        const QStringList tokens = server.issuedTokens();
        QVERIFY(tokens.size() >= 6);  // two shop sessions' pairs at least, and the console's
        QList<KnownSecret> secrets;
        for (qsizetype token = 0; token < tokens.size(); ++token)
            secrets.push_back({QStringLiteral("issued token %1").arg(token), tokens[token]});
        secrets.push_back({QStringLiteral("the owner's password"), QStringLiteral("Owner@123")});
        secrets.push_back({QStringLiteral("the console's password"), QStringLiteral("Admin@123")});
        secrets.push_back({QStringLiteral("the pairing code"), pairingCode});

        const auto files = filesUnder(m_home.path());
        const bool storeSeen = std::any_of(files.begin(), files.end(), [&queuedSale](const auto& file) {
            return file.second.contains(queuedSale.toUtf8());
        });
        QVERIFY2(storeSeen, "the local store was not among the files looked through");
        // The log was caught: the fallback's own warning, and a line logged once the session ended.
        qInfo("session ended");
        const QStringList lines = loggedSoFar();
        QVERIFY2(lines.contains(QStringLiteral("session ended")), "no log line was captured");
        if (!secretService) {
            QVERIFY2(std::any_of(lines.begin(), lines.end(),
                                 [](const QString& line) { return line.startsWith(QStringLiteral("Secure store:")); }),
                     "the memory fallback's warning was not captured");
        }
        const QStringList places = placesHolding(secrets, files, lines);
        QVERIFY2(places.isEmpty(), qPrintable(places.join(QStringLiteral("; "))));
    }
};

}  // namespace trovel

QTEST_GUILESS_MAIN(trovel::TestNoSecretAtRest)
#include "test_no_secret_at_rest.moc"
