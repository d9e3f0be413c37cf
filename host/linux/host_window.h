#pragma once

#include "engine_project.h"
#include "view_controller_ptr.h"

#include <QWidget>

namespace trovel {

// The main window: a top-level widget whose whole area is the engine's view.
class HostWindow : public QWidget {
public:
    explicit HostWindow(EngineProject project);
    ~HostWindow() override;

    // Starts the engine with its view inside the window, registers the plug-ins and shows the
    // window at origin with the given size (logical pixels). False when the engine or its view
    // cannot be made.
    bool create(const QString& title, QPoint origin, QSize size);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    EngineProject m_project;
    ViewControllerPtr m_controller;
};

}  // namespace trovel
