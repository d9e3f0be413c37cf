#pragma once

#include <QDateTime>
#include <QString>

namespace trovel {

// Renames a store file that cannot be used, with its SQLite side files (-wal, -shm, -journal),
// to "<name>.damaged-<yyyyMMdd-HHmmss>" beside it, so a fresh store can take the path while the
// old data stays for inspection. Gives the new path of the main file. Throws std::runtime_error
// when a rename fails: a side file left behind would be read into the fresh store.
QString keepDamagedStoreAside(const QString& filePath, const QDateTime& now);

}  // namespace trovel
