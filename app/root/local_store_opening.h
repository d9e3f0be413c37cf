#pragma once

#include <QString>

#include <memory>

class QWidget;

namespace trovel {

class LocalDatabase;
class SessionHolder;

// The program's local store as opening left it.
struct LocalStoreOpening {
    std::unique_ptr<LocalDatabase> store;  // none when the shop may not start on the file
    QString notice;   // what the user is told about the store once the program stands; may be empty
    QString refusal;  // why the shop may not start on the file; empty when it may
};

// Opens the store at the path. A store written by a newer build is refused and left as it is; a
// damaged one gives way to a fresh store with the queued sales that could be read, and the
// notice says how many; a store that cannot be opened at all gives way to one in memory, which
// keeps shops apart as the file would. Both take the signed-in shop from `sessions`.
LocalStoreOpening openLocalStore(const QString& filePath, const SessionHolder& sessions);

// Shows the refusal in the view, in place of the shop, and on the console. The window stays
// until the user closes it.
void showLocalStoreRefusal(QWidget* view, const QString& refusal);

}  // namespace trovel
