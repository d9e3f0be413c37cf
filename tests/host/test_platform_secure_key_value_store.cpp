// PlatformSecureKeyValueStore on the secure-storage plug-in against a real secret service (inside
// with_secret_service.sh, which sets TROVEL_SECRET_SERVICE), and over a store that fails.

#include "core/session/platform_secure_key_value_store.h"
#include "failing_secure_storage.h"
#include "secure_storage/keychain_secure_storage.h"

#include "run_task.h"

#include <QTest>

namespace trovel {

using test::FailingSecureStorage;

class TestPlatformSecureKeyValueStore : public QObject {
    Q_OBJECT

private:
    KeychainSecureStorage m_platform;
    // Members are initialised in the order they are declared, so m_platform has to stay above the
    // store that is built on it.
    PlatformSecureKeyValueStore m_store{m_platform};

private Q_SLOTS:
    // Runs before every test function and data row, and a skip here keeps that test body from
    // running. passesStoreFailuresOn is let through because it uses only the failing storage it
    // creates itself.
    void init()
    {
        // The QByteArray makes this a comparison of text; two plain char pointers would be
        // compared by address.
        const bool needsService = QTest::currentTestFunction() != QByteArray("passesStoreFailuresOn");
        if (needsService && !qEnvironmentVariableIsSet("TROVEL_SECRET_SERVICE"))
            QSKIP("needs the secret service of with_secret_service.sh");
    }

    void keepsWhatWasWritten_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("token") << QStringLiteral("eyJhbGciOiJIUzI1NiJ9.e30.sig");
        // The Tamil letters and the rupee sign lie outside Latin-1, so a narrowing conversion on
        // the way in or out would change the value.
        QTest::newRow("not ASCII") << QStringLiteral("கடை ₹ 12,34,567");
        QTest::newRow("long") << QString(8192, QChar('t'));
    }

    void keepsWhatWasWritten()
    {
        QFETCH(QString, value);
        // Writing twice makes the second write replace an existing entry. If the first value
        // survived, the read below would return "an earlier value".
        test::runTask(m_store.write("access_token", "an earlier value"));
        test::runTask(m_store.write("access_token", value));
        QCOMPARE(test::runTask(m_store.read("access_token")), std::optional<QString>(value));
    }

    // An absent key reads as nullopt, which differs from a stored empty string.
    void readsNothingForAnAbsentOrRemovedKey()
    {
        QCOMPARE(test::runTask(m_store.read("never_written")), std::nullopt);
        test::runTask(m_store.write("tenant_id", "t-1"));
        test::runTask(m_store.remove("tenant_id"));
        QCOMPARE(test::runTask(m_store.read("tenant_id")), std::nullopt);
        // Removing what is not there is no failure.
        test::runTask(m_store.remove("tenant_id"));
    }

    // Both stores have their own platform object, so a value can pass between them only through
    // the service. The write goes one way and the removal the other, so a stale copy kept in
    // either object would show.
    void sharesOneUnderlyingStore()
    {
        KeychainSecureStorage otherPlatform;
        PlatformSecureKeyValueStore other(otherPlatform);
        test::runTask(m_store.write("platform_refresh_token", "shared"));
        QCOMPARE(test::runTask(other.read("platform_refresh_token")), std::optional<QString>("shared"));
        test::runTask(other.remove("platform_refresh_token"));
        QCOMPARE(test::runTask(m_store.read("platform_refresh_token")), std::nullopt);
    }

    void passesStoreFailuresOn()
    {
        FailingSecureStorage platform;
        PlatformSecureKeyValueStore store(platform);
        // A failed read has to throw; nullopt here would look the same as a key that was never
        // written.
        QVERIFY_THROWS_EXCEPTION(SecureStorageError, test::runTask(store.read("device_uuid")));
        QVERIFY_THROWS_EXCEPTION(SecureStorageError, test::runTask(store.write("device_uuid", "x")));
        QVERIFY_THROWS_EXCEPTION(SecureStorageError, test::runTask(store.remove("device_uuid")));
    }
};

}  // namespace trovel

QTEST_GUILESS_MAIN(trovel::TestPlatformSecureKeyValueStore)
#include "test_platform_secure_key_value_store.moc"
