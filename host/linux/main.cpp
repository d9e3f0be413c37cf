/*
 * Passes the command-line arguments to the engine's project, opens one window on it and runs Qt's
 * event loop.
 */
#include "host_window.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // Comes first because widgets and QCoreApplication::arguments() need it.
    QApplication application(argc, argv);
    trovel::EngineProject project(L"data");
    for (const QString& argument : QCoreApplication::arguments().mid(1))
        project.entrypointArguments.push_back(argument.toStdString());
    trovel::HostWindow window(std::move(project));
    if (!window.create(QStringLiteral("Trovel - Animal Feed Management"), {10, 10}, {1280, 720}))
        return 1;
    window.show();
    application.exec();
    return 0;
}
