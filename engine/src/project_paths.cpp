/*
 * Anchors project paths at the program's folder and cleans them: in /opt/app, "x/../lib/a.so"
 * becomes "/opt/app/lib/a.so".
 */
#include "project_paths.h"

#include <QCoreApplication>
#include <QDir>

namespace trovel {

QString resolveProjectPath(const wchar_t* path)
{
    const QString given = QDir::fromNativeSeparators(QString::fromWCharArray(path ? path : L""));
    return QDir::cleanPath(QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(given));
}

}  // namespace trovel
