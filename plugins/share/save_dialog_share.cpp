/*
 * Asks for a target in a save dialog and writes the content there. The future gives the path after
 * the write, an empty string on cancel, or the exception of a failed write.
 */
#include "share/save_dialog_share.h"

#include "common/dialog_future.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QSaveFile>
#include <QStandardPaths>

#include <memory>
#include <stdexcept>

namespace trovel {

namespace {

void writeFile(const QString& path, const QByteArray& content)
{
    QSaveFile file(path);
    // QSaveFile replaces the target only on commit, so a failure before that leaves an existing
    // file unchanged. A short write counts as a failure too.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit())
        throw std::runtime_error(
            QStringLiteral("Cannot save %1: %2").arg(path, file.errorString()).toStdString());
}

}  // namespace

QFuture<QString> SaveDialogShare::shareFile(
    const QByteArray& content, const QString& fileName, const QString& mimeType)
{
    const QDir downloads(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
    auto* dialog = new QFileDialog(QApplication::activeWindow());
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setMimeTypeFilters({mimeType});
    // The dialog takes a missing folder for a relative path, so it starts where it likes then.
    if (downloads.exists())
        dialog->setDirectory(downloads);
    dialog->selectFile(fileName);
    // Runs on the dialog's own finished signal, so the captured pointer is still valid.
    return openDialogFutureOf<QString>(dialog, [dialog, content] {
        const QString path = dialog->selectedFiles().value(0);
        writeFile(path, content);
        // Only the answer gets the platform's separators; the write uses Qt's forward slashes.
        return QDir::toNativeSeparators(path);
    });
}

}  // namespace trovel
