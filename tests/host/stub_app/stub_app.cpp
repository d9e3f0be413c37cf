// Stands in for the application library until the real entry exists: the entry records what the
// engine handed it to the file named by TROVEL_STUB_APP_LOG, then closes the host's window.

#include "core/platform/platform_plugins.h"
#include "trovel/engine/app_entry.h"

#include <QFile>
#include <QTextStream>
#include <QTimer>
#include <QWidget>

namespace trovel {

namespace {

void record(const QString& line)
{
    QFile log(qEnvironmentVariable("TROVEL_STUB_APP_LOG"));
    if (log.open(QIODevice::Append | QIODevice::Text))
        QTextStream(&log) << line << '\n';
}

}  // namespace

extern "C" Q_DECL_EXPORT void trovelAppMain(const AppEntryContext& context)
{
    record(QStringLiteral("entry"));
    for (const QString& argument : context.arguments)
        record(QStringLiteral("argument ") + argument);
    const PlatformPlugins plugins = PlatformPlugins::find(context.findPlugin);
    record(QStringLiteral("plugins %1%2%3%4%5")
               .arg(plugins.connectivity ? "connectivity " : "")
               .arg(plugins.secureStorage ? "secure_storage " : "")
               .arg(plugins.printing ? "printing " : "")
               .arg(plugins.share ? "share " : "")
               .arg(plugins.urlLauncher ? "url_launcher" : ""));
    QWidget* window = context.view->window();
    if (window != context.view) {
        record(QStringLiteral("window %1 %2,%3 %4x%5 visible=%6")
                   .arg(window->windowTitle())
                   .arg(window->x())
                   .arg(window->y())
                   .arg(window->width())
                   .arg(window->height())
                   .arg(window->isVisible()));
        QTimer::singleShot(0, window, &QWidget::close);
    }
}

extern "C" Q_DECL_EXPORT void trovelAlternativeEntry(const AppEntryContext&)
{
    record(QStringLiteral("alternative entry"));
}

}  // namespace trovel
