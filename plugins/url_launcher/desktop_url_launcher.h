#pragma once

#include "core/platform/url_launcher_platform.h"

namespace trovel {

// Opens addresses through QDesktopServices.
class DesktopUrlLauncher : public UrlLauncherPlatform {
public:
    bool launch(const QUrl& url) override;
};

}  // namespace trovel
