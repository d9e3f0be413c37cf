#pragma once

#include <QWidget>

#include <functional>
#include <vector>

namespace trovel {

// The engine's view: the widget the application fills, the whole client area of the host's
// window.
class EngineView : public QWidget {
public:
    EngineView();

    // Runs the callback once, after the view has next been painted.
    void callAfterNextFrame(std::function<void()> callback);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<std::function<void()>> m_afterNextFrame;
};

}  // namespace trovel
