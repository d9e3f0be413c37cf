/*
 * Moves a store and its side files away under one time stamp.
 */
#include "core/local/damaged_store_file.h"

#include <QFile>

#include <stdexcept>

namespace trovel {

QString keepDamagedStoreAside(const QString& filePath, const QDateTime& now)
{
    const QString asidePath = filePath + QStringLiteral(".damaged-") + now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // Each suffix goes last in the new name too, so SQLite can still pair the moved files.
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")}) {
        const QString from = filePath + suffix;
        // QFile::rename never overwrites, so a name already taken throws as well.
        if (QFile::exists(from) && !QFile::rename(from, asidePath + suffix))
            throw std::runtime_error("Local store: cannot move the damaged file aside: " + from.toStdString());
    }
    return asidePath;
}

}  // namespace trovel
