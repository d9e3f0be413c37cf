#include "host_window.h"

#include "plugin_registration.h"

#include <QCloseEvent>
#include <QVBoxLayout>

namespace trovel {

HostWindow::HostWindow(EngineProject project) : m_project(std::move(project))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

HostWindow::~HostWindow()
{
    // The view is the controller's: it must leave before the window deletes its children.
    m_controller.reset();
}

bool HostWindow::create(const QString& title, QPoint origin, QSize size)
{
    setWindowTitle(title);
    move(origin);
    resize(size);
    const QSize physical = size * devicePixelRatioF();
    m_controller.reset(trovelViewControllerCreate(
        physical.width(), physical.height(), EnginePropertiesOf(m_project).get()));
    EngineHandle* engine = trovelViewControllerGetEngine(m_controller.get());
    ViewHandle* view = trovelViewControllerGetView(m_controller.get());
    if (!engine || !view)
        return false;
    registerPlugins(engine);
    auto* content = static_cast<QWidget*>(trovelViewGetNativeWindow(view));
    layout()->addWidget(content);
    content->setFocus();
    trovelEngineSetNextFrameCallback(
        engine, [](void* window) { static_cast<HostWindow*>(window)->show(); }, this);
    trovelViewControllerForceRedraw(m_controller.get());
    show();
    return true;
}

void HostWindow::closeEvent(QCloseEvent* event)
{
    // Closing ends the engine; the event loop ends with the last window.
    m_controller.reset();
    QWidget::closeEvent(event);
}

}  // namespace trovel
