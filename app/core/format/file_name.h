#pragma once

#include <QString>

namespace trovel {

// A name made from server text cleaned so that it stays one file name on every platform: path
// separators, the characters Windows forbids and control characters become "-".
QString cleanFileName(const QString& name);

}  // namespace trovel
