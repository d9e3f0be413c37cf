#include "engine_view.h"

#include <QTimer>

#include <utility>

namespace trovel {

EngineView::EngineView()
{
    setAttribute(Qt::WA_NativeWindow);
}

void EngineView::callAfterNextFrame(std::function<void()> callback)
{
    m_afterNextFrame.push_back(std::move(callback));
}

void EngineView::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (m_afterNextFrame.empty())
        return;
    // Queued, so the callbacks run once this frame has reached the screen, not inside the paint.
    QTimer::singleShot(0, this, [callbacks = std::exchange(m_afterNextFrame, {})] {
        for (const auto& callback : callbacks)
            callback();
    });
}

}  // namespace trovel
