#include "view_controller.h"

namespace trovel {

ViewController::ViewController(int width, int height, const EngineProperties& properties)
    : m_engine(Engine::start(properties))
{
    if (!m_engine)
        return;
    m_view = std::make_unique<EngineView>();
    // The host measures in physical pixels, widgets in logical ones.
    m_view->resize(QSize(width, height) / m_view->devicePixelRatioF());
    m_engine->runApp(m_view.get());
}

ViewController::~ViewController()
{
    // The application's widgets live in the view; they go before the engine and its plug-ins.
    m_view.reset();
}

}  // namespace trovel
