#pragma once

#include <QString>

namespace trovel {

// A path of the host's project as an absolute path: relative paths lie beside the running
// program, so the working directory can never choose which library is loaded.
QString resolveProjectPath(const wchar_t* path);

}  // namespace trovel
