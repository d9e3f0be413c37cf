/*
 * Makes the screenshots folder on each call, missing parents included.
 */
#include "built_path.h"

namespace trovel::test {

QDir screenshotFolder()
{
    const QDir folder(builtPath(TROVEL_SCREENSHOT_DIR));
    folder.mkpath(QStringLiteral("."));
    return folder;
}

}  // namespace trovel::test
