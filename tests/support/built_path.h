#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QString>

namespace trovel::test {

// The build names its files relative to the test program's folder, so a test compiles the same
// in every checkout and a clone in another folder is served from the compiler cache.
inline QString builtPath(const char* relative)
{
    return QDir::cleanPath(QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QString::fromUtf8(relative)));
}

// The build tree's screenshots folder, where a reviewer finds the pictures a test run leaves;
// made when missing.
QDir screenshotFolder();

}  // namespace trovel::test
