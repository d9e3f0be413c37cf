#pragma once

#include <QDateTime>
#include <QString>

namespace trovel {

// Renames a store file with its SQLite side files (-wal, -shm, -journal), the side files first:
// while the main file is still at `from`, the move has not finished. Throws std::runtime_error
// when a rename fails, since a side file left behind would be read into whatever next takes the
// path.
void moveStoreFiles(const QString& from, const QString& to);

// Deletes a store file with its side files, if any; throws std::runtime_error when one stays.
void removeStoreFiles(const QString& filePath);

// Moves a store file that cannot be used to "<name>.damaged-<yyyyMMdd-HHmmss>" beside it
// (moveStoreFiles), so a fresh store can take the path while the old data stays for inspection.
// Gives the new path of the main file.
QString keepDamagedStoreAside(const QString& filePath, const QDateTime& now);

}  // namespace trovel
