#include "core/local/store_recovery.h"

#include <QFile>

#include <stdexcept>

namespace trovel {

namespace {

// The main file comes last.
const QString storeFileSuffixes[] = {QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal"),
                                     QString()};

}  // namespace

void moveStoreFiles(const QString& from, const QString& to)
{
    for (const QString& suffix : storeFileSuffixes) {
        if (QFile::exists(from + suffix) && !QFile::rename(from + suffix, to + suffix))
            throw std::runtime_error("Local store: cannot move " + (from + suffix).toStdString() + " to "
                                     + (to + suffix).toStdString());
    }
}

void removeStoreFiles(const QString& filePath)
{
    for (const QString& suffix : storeFileSuffixes) {
        if (QFile::exists(filePath + suffix) && !QFile::remove(filePath + suffix))
            throw std::runtime_error("Local store: cannot remove " + (filePath + suffix).toStdString());
    }
}

QString keepDamagedStoreAside(const QString& filePath, const QDateTime& now)
{
    const QString asidePath = filePath + QStringLiteral(".damaged-") + now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    moveStoreFiles(filePath, asidePath);
    return asidePath;
}

}  // namespace trovel
