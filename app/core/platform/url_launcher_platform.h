#pragma once

#include <QUrl>

namespace trovel {

// Opens addresses in the program the platform chooses for them.
class UrlLauncherPlatform {
public:
    virtual ~UrlLauncherPlatform() = default;
    // False when no program could open the address.
    virtual bool launch(const QUrl& url) = 0;
};

}  // namespace trovel
