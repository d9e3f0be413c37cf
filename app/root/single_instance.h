#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

class QWidget;

namespace trovel {

// The lock that lets one copy of the program at a time use the local store: a lock file beside
// it. A second copy that opened the store too would write it while the first one's view of it
// (its product keys) goes stale. The lock is freed when the process ends, however it ends: a
// file left by a killed process names an owner that is gone, and the next copy takes it over.
struct InstanceLock {
    std::unique_ptr<QLockFile> file;  // set while this copy holds the lock
    bool heldByAnother = false;       // another running copy holds it
};

// Neither held nor held by another when the file cannot be written: the program then runs on.
InstanceLock claimSingleInstance(const QString& lockPath);

// What the second copy does: says so in its view and on the console, then ends the program
// with exit code 0.
void endAsSecondInstance(QWidget* view);

}  // namespace trovel
