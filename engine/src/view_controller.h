#pragma once

#include "engine.h"
#include "engine_view.h"

#include <memory>

namespace trovel {

// An engine with its view. When the engine cannot start, both are missing.
class ViewController {
public:
    ViewController(int width, int height, const EngineProperties& properties);
    ~ViewController();

    Engine* engine() const { return m_engine.get(); }
    EngineView* view() const { return m_view.get(); }

private:
    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<EngineView> m_view;
};

}  // namespace trovel
