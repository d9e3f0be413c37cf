/*
 * Opens the local store at startup and words what the user is told about it. openLocalStore() ends
 * with a store, a store and a notice, or a refusal and no store, so the caller must check the
 * refusal before it uses the store.
 */
#include "root/local_store_opening.h"

#include "core/local/in_memory_local_database.h"
#include "core/local/sqlite_local_database.h"
#include "core/theme/app_colors.h"
#include "core/widgets/styled_label.h"

#include <QDebug>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

namespace trovel {

namespace {

QString recoveryNotice(const DamagedStoreRecovery& recovery)
{
    QString text = QStringLiteral("The local store was damaged and was kept as %1. A new store was started: %2 "
                                  "queued sale(s) carried over, %3 could not be read.")
                       .arg(recovery.keptFile)
                       .arg(recovery.carriedSales)
                       .arg(recovery.unreadableSales);
    // The counts cover only the sales that were listed, so 5 carried over and 1 unreadable may not
    // be the whole of what the file held.
    if (!recovery.fullyListed)
        text += QStringLiteral(" The kept file's list of sales is damaged too, so it may hold more.");
    return text;
}

QString newerStoreRefusal(const NewerLocalStoreError& newer)
{
    return QStringLiteral("The local store %1 was written by a newer build of Trovel (store version %2; this build "
                          "reads version %3). A newer build of Trovel is needed to open it; the file was left as it "
                          "is.")
        .arg(newer.filePath())
        .arg(newer.schemaVersion())
        .arg(localStoreSchemaVersion);
}

}  // namespace

LocalStoreOpening openLocalStore(const QString& filePath, const SessionHolder& sessions)
{
    LocalStoreOpening opening;
    try {
        // Throws when the file cannot be used; the handlers below decide between refusing and
        // going on in memory.
        auto store = SqliteLocalDatabase::open(filePath, sessions);
        if (store->recovery())
            opening.notice = recoveryNotice(*store->recovery());
        // Moved out last, as the recovery is read through this pointer just above.
        opening.store = std::move(store);
    } catch (const NewerLocalStoreError& newer) {
        // This handler stands before the general one because handlers are tried in order. It
        // leaves the store null, so a newer file is not replaced by one in memory.
        opening.refusal = newerStoreRefusal(newer);
    } catch (const std::exception& error) {
        // Selling must go on; sales queued now last until the program ends.
        qWarning().noquote() << "Local store: cannot open it:" << error.what();
        opening.notice = QStringLiteral("The local store cannot be opened; sales queued offline are kept only until "
                                        "the program ends.");
        opening.store = std::make_unique<InMemoryLocalDatabase>(sessions);
    }
    return opening;
}

void showLocalStoreRefusal(QWidget* view, const QString& refusal)
{
    // Logged before the view is checked, so the refusal is reported even without one.
    qCritical().noquote() << refusal;
    if (!view)
        return;
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(48, 48, 48, 48);
    QLabel* text = styledLabel(refusal, 16, QFont::DemiBold, AppColors::mainText, view);
    text->setObjectName(QStringLiteral("local_store_refusal"));
    text->setAlignment(Qt::AlignCenter);
    // The path can be copied from it.
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(text, 0, Qt::AlignCenter);
}

}  // namespace trovel
