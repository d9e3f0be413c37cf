// The Linux trovel_app as a process: the application library comes from data/ beside the program
// (never from the working directory), its entry gets the arguments and the plug-ins, and the
// exit code tells whether the engine started. The real program, too, on a machine whose secure
// store cannot be reached.

#include "built_path.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace trovel {

namespace {

enum class AppLibrary { stub, missing, garbage, withoutEntry };

struct Run {
    int exitCode = -1;
    QStringList log;
};

void copyFile(const QString& from, const QString& to)
{
    QVERIFY2(QFile::copy(from, to), qPrintable(from + " -> " + to));
}

// Lays out trovel_app with data/app.so in a folder of its own and runs it from a working
// directory whose data/app.so is a library without the entry, so loading from there would fail.
void runHost(AppLibrary library, const QStringList& arguments, Run& run)
{
    QTemporaryDir programFolder;
    QTemporaryDir workingFolder;
    QVERIFY(programFolder.isValid() && workingFolder.isValid());
    const QString program = programFolder.filePath("trovel_app");
    copyFile(trovel::test::builtPath(TROVEL_APP_PATH), program);
    QVERIFY(QDir(programFolder.path()).mkdir("data"));
    QVERIFY(QDir(workingFolder.path()).mkdir("data"));
    copyFile(trovel::test::builtPath(STUB_APP_NO_ENTRY_PATH), workingFolder.filePath("data/app.so"));
    const QString appSo = programFolder.filePath("data/app.so");
    switch (library) {
    case AppLibrary::stub:
        copyFile(trovel::test::builtPath(STUB_APP_PATH), appSo);
        break;
    case AppLibrary::garbage: {
        QFile file(appSo);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("\x7f" "ELF this is not a library");
        break;
    }
    case AppLibrary::withoutEntry:
        copyFile(trovel::test::builtPath(STUB_APP_NO_ENTRY_PATH), appSo);
        break;
    case AppLibrary::missing:
        break;
    }

    const QString logPath = workingFolder.filePath("stub_app.log");
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("TROVEL_STUB_APP_LOG", logPath);
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(workingFolder.path());
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    run.exitCode = process.exitCode();
    QFile log(logPath);
    if (log.open(QIODevice::ReadOnly | QIODevice::Text))
        run.log = QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
}

// The environment of a user whose home, data and settings are all in `home`, without a session
// bus.
QProcessEnvironment homeOnly(const QTemporaryDir& home)
{
    QProcessEnvironment environment;
    for (const char* kept : {"PATH", "LANG", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
        if (qEnvironmentVariableIsSet(kept))
            environment.insert(kept, qEnvironmentVariable(kept));
    }
    environment.insert("HOME", home.path());
    environment.insert("XDG_RUNTIME_DIR", home.path());
    environment.insert("XDG_DATA_HOME", home.filePath("data"));
    environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    return environment;
}

}  // namespace

class TestLinuxHost : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // No D-Bus session bus, so no secret service: the session lives in memory and the program
    // comes to its sign-in instead of waiting on the store.
    void theProgramReachesTheSignInWithoutASessionBus_data()
    {
        QTest::addColumn<bool>("busNamed");
        QTest::newRow("no bus address") << false;
        QTest::newRow("a bus address where nothing listens") << true;
    }
    void theProgramReachesTheSignInWithoutASessionBus()
    {
        QFETCH(bool, busNamed);
        QTemporaryDir home;
        QVERIFY(home.isValid());
        QProcessEnvironment environment = homeOnly(home);
        if (busNamed)
            environment.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + home.filePath("no-bus"));

        QProcess program;
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(trovel::test::builtPath(TROVEL_APP_PATH), {});
        QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));
        QString output;
        const bool signIn = QTest::qWaitFor(
            [&] {
                output += QString::fromUtf8(program.readAll());
                return output.contains("Session gate: sign-in") || program.state() == QProcess::NotRunning;
            },
            60000);
        program.terminate();
        if (!program.waitForFinished(10000))
            program.kill();
        QVERIFY2(signIn && output.contains("Session gate: sign-in"), qPrintable(output));
        QVERIFY2(output.contains("Secure store:"), qPrintable(output));
        QVERIFY2(!output.contains("Uncaught error"), qPrintable(output));
    }

    // A local store written by a newer build: the program says which file, which version and that
    // a newer build is needed, starts no session on it, and leaves it as it was.
    void aNewerStoreIsRefusedBeforeAnySession()
    {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QString folder = home.filePath("data/trovel_app");
        const QString store = folder + "/trovel.sqlite";
        QVERIFY(QDir().mkpath(folder));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "newer_build");
            db.setDatabaseName(store);
            QVERIFY(db.open());
            QSqlQuery(QStringLiteral("CREATE TABLE outbox (x)"), db);
            QSqlQuery(QStringLiteral("PRAGMA user_version = 5"), db);
            db.close();
        }
        QSqlDatabase::removeDatabase("newer_build");
        QFile file(store);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        file.close();

        QProcess program;
        program.setProcessEnvironment(homeOnly(home));
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(trovel::test::builtPath(TROVEL_APP_PATH), {});
        QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));
        const QString refusal = "The local store " + store + " was written by a newer build of Trovel (store version 5;"
                                " this build reads version 1). A newer build of Trovel is needed to open it";
        QString output;
        const bool refused = QTest::qWaitFor(
            [&] {
                output += QString::fromUtf8(program.readAll());
                return output.contains(refusal) || program.state() == QProcess::NotRunning;
            },
            60000);
        const bool stillOpen = program.state() == QProcess::Running;
        program.terminate();
        if (!program.waitForFinished(10000))
            program.kill();
        output += QString::fromUtf8(program.readAll());
        QVERIFY2(refused && output.contains(refusal), qPrintable(output));
        QVERIFY2(stillOpen, "the window with the message closed by itself");
        QVERIFY2(!output.contains("Session gate"), qPrintable(output));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), bytes);
        QStringList beside = QDir(folder).entryList(QDir::Files);
        beside.removeAll("trovel.sqlite.lock");  // the program's own, gone or not once it ends
        QCOMPARE(beside, QStringList({"trovel.sqlite"}));
    }

    void startsTheApplicationFromDataBesideTheProgram()
    {
        Run run;
        runHost(AppLibrary::stub, {"a", "b c", "ü€"}, run);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.log, QStringList({
            "entry",
            "argument a",
            "argument b c",
            "argument ü€",
            "plugins connectivity secure_storage printing share url_launcher",
            "window Trovel - Animal Feed Management 10,10 1280x720 visible=1",
        }));
    }

    void exitsWithOneWhenTheEngineCannotStart_data()
    {
        QTest::addColumn<AppLibrary>("library");
        QTest::newRow("no app.so") << AppLibrary::missing;
        QTest::newRow("app.so is not a library") << AppLibrary::garbage;
        QTest::newRow("app.so without the entry") << AppLibrary::withoutEntry;
    }

    void exitsWithOneWhenTheEngineCannotStart()
    {
        QFETCH(AppLibrary, library);
        Run run;
        runHost(library, {"a"}, run);
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.log, QStringList());
    }
};

}  // namespace trovel

QTEST_GUILESS_MAIN(trovel::TestLinuxHost)
#include "test_linux_host.moc"
