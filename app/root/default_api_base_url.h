#pragma once

#include <QString>

namespace trovel {

// The shop and console API server's origin, fixed when the program is built.
QString defaultApiBaseUrl();

}  // namespace trovel
