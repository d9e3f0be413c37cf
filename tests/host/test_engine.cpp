// The Qt engine through its embedding interface, in process: what it runs, when, and how it
// hands plug-ins, frames and font changes on.

#include "built_path.h"
#include "trovel/engine/embedding.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <memory>

namespace trovel {

namespace {

// Tests here create a view controller through the C functions, with the stub application library
// as the default, then check the returned handles, the lines the stub wrote to its log file, or
// what callbacks changed in process. The stub looks up TROVEL_STUB_APP_LOG whenever it writes a
// line, so init() must set it before create() is called. The entry runs from the event loop, so
// its lines appear only once a test spins the loop. The controller is held by an owning pointer
// and destroyed at the end of its scope, also when a failed check returns early.
struct ControllerRelease {
    void operator()(ViewControllerHandle* controller) const { trovelViewControllerDestroy(controller); }
};
using Controller = std::unique_ptr<ViewControllerHandle, ControllerRelease>;

// File-wide because the release callback is a plain function pointer and cannot carry a capture;
// init() empties it before each test.
std::vector<std::string> releasedPlugins;

void releaseNamedPlugin(void* plugin)
{
    releasedPlugins.emplace_back(static_cast<const char*>(plugin));
}

// Records the font changes a widget is told of.
class FontChangeCounter : public QWidget {
public:
    int changes = 0;

protected:
    bool event(QEvent* event) override
    {
        // The comparison adds 0 or 1, and the event still goes on to QWidget.
        changes += event->type() == QEvent::ApplicationFontChange;
        return QWidget::event(event);
    }
};

}  // namespace

class TestEngine : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_folder;
    QString m_log;
    std::wstring m_library = trovel::test::builtPath(STUB_APP_PATH).toStdWString();

    // An empty library stands for the stub, and an empty entrypoint leads to trovelAppMain.
    Controller create(const char* entrypoint = "", std::wstring library = {},
        std::vector<const char*> argv = {"first", "zweites Argument"})
    {
        const std::wstring aot = library.empty() ? m_library : library;
        // The properties only point into aot and argv, so both must outlive the create call below;
        // they end with this function.
        const EngineProperties properties{
            .assetsPath = L"data/assets",
            .icuDataPath = L"data/icudtl.dat",
            .aotLibraryPath = aot.c_str(),
            .entrypoint = entrypoint,
            .entrypointArgc = static_cast<int>(argv.size()),
            .entrypointArgv = argv.data(),
            .options = {0, 0},
        };
        return Controller(trovelViewControllerCreate(640, 480, &properties));
    }

    // Reads the whole file afresh, so it can be polled. A file not yet written gives an empty
    // list, the same as no lines.
    QStringList log() const
    {
        QFile file(m_log);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return {};
        return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }

private Q_SLOTS:
    void init()
    {
        // The stub appends, so each test function gets its own file; otherwise earlier lines would
        // upset the exact comparisons.
        m_log = m_folder.filePath(QTest::currentTestFunction() + QStringLiteral(".log"));
        qputenv("TROVEL_STUB_APP_LOG", m_log.toUtf8());
        releasedPlugins.clear();
    }

    void runsTheEntryAtTheFirstTurnOfTheLoop()
    {
        Controller controller = create();
        EngineHandle* engine = trovelViewControllerGetEngine(controller.get());
        QVERIFY(engine);
        QVERIFY(trovelViewControllerGetView(controller.get()));
        // Plug-ins registered after creation are still there when the entry runs.
        static char connectivity[] = "connectivity";
        trovelPluginRegistrarSetPlugin(
            trovelEngineGetPluginRegistrar(engine, "trovel.connectivity"), connectivity, nullptr);
        QCOMPARE(log(), QStringList());
        // QTRY_COMPARE spins the event loop between attempts, and value(0) gives an empty string
        // while the list is still empty.
        QTRY_COMPARE(log().value(0), QStringLiteral("entry"));
        // No window line is expected: the stub writes one only when the view sits inside another
        // widget's window.
        QCOMPARE(log().mid(1), QStringList({
            "argument first",
            "argument zweites Argument",
            "plugins connectivity ",
        }));
    }

    void runsANamedEntry()
    {
        Controller controller = create("trovelAlternativeEntry");
        QTRY_COMPARE(log(), QStringList({"alternative entry"}));
    }

    void reportsAMissingEngine_data()
    {
        QTest::addColumn<QString>("library");
        QTest::addColumn<QByteArray>("entrypoint");
        QTest::newRow("no such library") << m_folder.filePath("absent.so") << QByteArray();
        QTest::newRow("no such entry") << trovel::test::builtPath(STUB_APP_PATH) << QByteArray("trovelNoSuchEntry");
    }

    void reportsAMissingEngine()
    {
        QFETCH(QString, library);
        QFETCH(QByteArray, entrypoint);
        Controller controller = create(entrypoint.constData(), library.toStdWString());
        // A failed start still yields a controller; the failure shows in its null engine and view.
        QVERIFY(controller);
        QCOMPARE(trovelViewControllerGetEngine(controller.get()), nullptr);
        QCOMPARE(trovelViewControllerGetView(controller.get()), nullptr);
    }

    void givesEachNameOneRegistrarAndReleasesPluginsInReverseOrder()
    {
        static char first[] = "first";
        static char replaced[] = "replaced";
        static char second[] = "second";
        {
            Controller controller = create();
            EngineHandle* engine = trovelViewControllerGetEngine(controller.get());
            PluginRegistrarHandle* a = trovelEngineGetPluginRegistrar(engine, "a");
            PluginRegistrarHandle* b = trovelEngineGetPluginRegistrar(engine, "b");
            QVERIFY(a != b);
            QCOMPARE(trovelEngineGetPluginRegistrar(engine, "a"), a);
            trovelPluginRegistrarSetPlugin(a, replaced, releaseNamedPlugin);
            trovelPluginRegistrarSetPlugin(a, first, releaseNamedPlugin);
            trovelPluginRegistrarSetPlugin(b, second, releaseNamedPlugin);
            // Replacing the plug-in of "a" releases the old one at once, while the controller is
            // still alive.
            QCOMPARE(releasedPlugins, std::vector<std::string>({"replaced"}));
        }
        // Destruction adds "second" (set last, on "b") before "first" (set earlier, on "a").
        QCOMPARE(releasedPlugins, std::vector<std::string>({"replaced", "second", "first"}));
    }

    void callsTheNextFrameCallbackOnceAfterAFrame()
    {
        Controller controller = create();
        auto* view = static_cast<QWidget*>(
            trovelViewGetNativeWindow(trovelViewControllerGetView(controller.get())));
        int calls = 0;
        trovelEngineSetNextFrameCallback(
            trovelViewControllerGetEngine(controller.get()),
            [](void* counter) { ++*static_cast<int*>(counter); }, &calls);
        QCOMPARE(calls, 0);
        view->show();
        trovelViewControllerForceRedraw(controller.get());
        QTRY_COMPARE(calls, 1);
        // A second paint and a 50 ms wait give a callback wrongly kept the chance to raise the
        // count to 2.
        view->repaint();
        QTest::qWait(50);
        QCOMPARE(calls, 1);
    }

    void tellsWidgetsOfReloadedFonts()
    {
        Controller controller = create();
        FontChangeCounter widget;
        trovelEngineReloadSystemFonts(trovelViewControllerGetEngine(controller.get()));
        // Compared without spinning the loop, so the event must reach the widget, though never
        // shown, during the reload call itself.
        QCOMPARE(widget.changes, 1);
    }
};

}  // namespace trovel

// The tests create widgets, which need the QApplication this macro sets up.
QTEST_MAIN(trovel::TestEngine)
#include "test_engine.moc"
