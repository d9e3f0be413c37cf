/*
 * Queues two calls on the global thread pool and returns at once, dropping their results.
 */
#include "root/startup_warmup.h"

#include "core/widgets/icon_font.h"

#include <QSslConfiguration>
#include <QThreadPool>

namespace trovel {

void warmStartupCaches()
{
    QThreadPool& pool = *QThreadPool::globalInstance();
    pool.start([] { IconFont::font(24); });
    pool.start([] { QSslConfiguration::defaultConfiguration(); });
}

}  // namespace trovel
