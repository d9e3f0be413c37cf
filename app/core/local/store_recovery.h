#pragma once

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

namespace trovel {

struct SalvagedOutbox;

// What opening the store did with a file it found damaged.
struct DamagedStoreRecovery {
    QString keptFile;         // where the damaged file was moved
    int carriedSales = 0;     // queued sales (PENDING and FAILED) carried into the fresh store
    int unreadableSales = 0;  // queued sales the damaged file lists whose rows could not be read
    bool fullyListed = true;  // false when its list of sales could not be read to the end
};

// A recovery goes in steps. Before each one begins, a marker beside the store
// ("<store>.recovery", written whole and flushed) names it with the files it moves, and a start
// that finds the marker goes on from the step it names; so at every instant one complete copy of
// every queued sale is on disk:
// - building: a fresh store is made at "<store>.recovering" from the damaged file, which stays as
//   it is with its side files; cut short, the fresh store is made again;
// - moving aside: the damaged file and its side files move to the aside path; the fresh store is
//   complete and is never made again;
// - placing: the fresh store and its side files move into the store's path.
// The marker goes once the fresh store stands in place. A move never replaces a file (Windows
// refuses to), and every connection to a file is closed before it moves.

// For tests: afterEachChange runs after each change on disk (the marker written, the fresh store
// made, each file moved, the marker removed); a throw there stands for the program dying then.
// Every move goes through rename, QFile::rename when none.
struct RecoverySeams {
    std::function<void()> afterEachChange;
    std::function<bool(const QString& from, const QString& to)> rename;
};

// Makes a fresh store at freshPath holding the salvaged sales, and closes it.
using FreshStoreMaker = std::function<void(const QString& freshPath, const SalvagedOutbox& salvaged)>;

// Replaces the damaged store file at the path by a fresh store holding every queued sale that
// can be read from it, and keeps the damaged file as "<name>.damaged-<yyyyMMdd-HHmmss>" beside it.
// Throws std::runtime_error when a step fails; the marker then says where to go on.
DamagedStoreRecovery recoverDamagedStore(const QString& filePath, const QDateTime& now, const FreshStoreMaker& make,
                                         const RecoverySeams& seams = {});
// Finishes the recovery a marker beside the path names; none when there is no marker.
std::optional<DamagedStoreRecovery> finishCutShortRecovery(const QString& filePath, const FreshStoreMaker& make,
                                                           const RecoverySeams& seams = {});

// Moves a fresh store left by a recovery of an earlier build, complete but never put in place,
// into the path when nothing stands there.
void takeUnplacedFreshStore(const QString& filePath);

}  // namespace trovel
