/*
 * Passes a URL to the desktop, which picks the application to open it.
 */
#include "url_launcher/desktop_url_launcher.h"

#include <QDesktopServices>

namespace trovel {

bool DesktopUrlLauncher::launch(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

}  // namespace trovel
