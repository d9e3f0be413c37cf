#pragma once

#include "demo_data.h"

#include <QString>

namespace trovel::demo {

// What the server prints when it starts: where it listens and the seeded demo sign-ins.
QString startupBanner(const QString& baseUrl, const DemoData& data);

}  // namespace trovel::demo
