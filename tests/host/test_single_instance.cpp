// The real program started twice by one user: the second copy leaves the store to the first,
// and a first copy that was killed leaves nothing that keeps the next one out.

#include "built_path.h"

#include <QDeadlineTimer>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

namespace trovel {

namespace {

// Waits until the lock file names the process as its owner.
bool ownsLock(const QString& lockPath, const QProcess& process, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        qint64 pid = 0;
        QString host;
        QString application;
        if (QLockFile(lockPath).getLockInfo(&pid, &host, &application) && pid == process.processId())
            return true;
        QThread::msleep(100);
    }
    return false;
}

}  // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;
    QString m_lockPath;

    void start(QProcess& process)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("HOME", m_home.path());
        environment.insert("XDG_DATA_HOME", m_home.filePath("data"));
        environment.insert("XDG_CONFIG_HOME", m_home.filePath("config"));
        process.setProcessEnvironment(environment);
        process.start(trovel::test::builtPath(TROVEL_APP_PATH), {});
        QVERIFY(process.waitForStarted());
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        m_lockPath = m_home.filePath("data/trovel_app/trovel.sqlite.lock");
    }

    void aSecondCopySaysSoAndEndsWithZero()
    {
        QProcess first;
        start(first);
        QVERIFY(ownsLock(m_lockPath, first, 60000));

        QProcess second;
        start(second);
        QVERIFY(second.waitForFinished(60000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QVERIFY2(second.readAllStandardError().contains("Trovel is already running"), "no notice");
        QCOMPARE(first.state(), QProcess::Running);

        // Killed, the first copy frees the store for the next one.
        first.kill();
        QVERIFY(first.waitForFinished());
        QProcess third;
        start(third);
        QVERIFY(ownsLock(m_lockPath, third, 60000));
        third.kill();
        QVERIFY(third.waitForFinished());
    }
};

}  // namespace trovel

QTEST_GUILESS_MAIN(trovel::TestSingleInstance)
#include "test_single_instance.moc"
