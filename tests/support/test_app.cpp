/*
 * Wires application services over in-memory or supplied stores, and puts up a real window whose
 * navigator and message-bar host become the process-wide roots. Screenshots and resizes run
 * pending events first, so that they see settled layouts. The dialog answers are process-wide too,
 * so a test has to clear them before the next one starts.
 */
#include "test_app.h"

#include "built_path.h"
#include "core/session/key_value_store_view.h"
#include "core/ui/dialog_answerer.h"
#include "core/ui/message_bar_host.h"
#include "core/ui/navigator.h"
#include "root/root_services.h"

#include <QCoreApplication>
#include <QTest>
#include <QVBoxLayout>

namespace trovel::test {

TestServices::TestServices(const QString& baseUrl, PlatformPlugins platform)
    : services(std::make_unique<RootServices>(
          baseUrl, sessions, secureStorage, localDatabase,
          [this] { return std::make_unique<KeyValueStoreView>(secureStore); }, platform))
{
}

// The initializers follow the declaration order in the class: sessions exists before makeStore
// takes it, and madeStore before services refers to it. Destruction runs the other way, so the
// services go before their stores.
TestServices::TestServices(const QString& baseUrl, const StoreMaker& makeStore)
    : madeStore(makeStore(sessions))
    , services(std::make_unique<RootServices>(baseUrl, sessions, secureStorage, *madeStore, [this] {
        return std::make_unique<KeyValueStoreView>(secureStore);
    }))
{
}

TestWindow::TestWindow(QSize size)
    : m_stack(new QStackedWidget(&m_window))
    , m_navigator(new Navigator(m_stack))
    , m_messages(new MessageBarHost(&m_window))
{
    auto* layout = new QVBoxLayout(&m_window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stack);
    Navigator::setRoot(m_navigator);
    MessageBarHost::setRoot(m_messages);
    m_window.resize(size);
    m_window.show();
}

TestWindow::~TestWindow()
{
    // A window made later may have become the root; only this window's own registration is
    // withdrawn.
    if (Navigator::root() == m_navigator)
        Navigator::setRoot(nullptr);
    if (MessageBarHost::root() == m_messages)
        MessageBarHost::setRoot(nullptr);
}

QWidget* TestWindow::current() const { return m_navigator->current(); }

void TestWindow::resize(QSize size)
{
    m_window.resize(size);
    QCoreApplication::processEvents();
}

QString TestWindow::saveScreenshot(const QString& name)
{
    return saveScreenshotOf(&m_window, name);
}

QString saveScreenshotOf(QWidget* widget, const QString& name)
{
    QCoreApplication::processEvents();
    const QString path = screenshotFolder().filePath(name + QStringLiteral(".png"));
    if (!widget->grab().save(path))
        QTest::qFail(qPrintable(QStringLiteral("The screenshot could not be saved as ") + path), __FILE__, __LINE__);
    return path;
}

void clearDialogAnswers()
{
    // Read before clear(), which would leave nothing to count.
    const int unused = DialogAnswerer::pendingAnswers();
    DialogAnswerer::clear();
    // An earlier failure often leaves answers queued, and reporting those too would hide the first
    // cause.
    if (!QTest::currentTestFailed())
        QVERIFY2(unused == 0, qPrintable(QStringLiteral("%1 dialog answer(s) left unused").arg(unused)));
}

}  // namespace trovel::test
