#include "share/save_dialog_share.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QPromise>
#include <QSaveFile>
#include <QStandardPaths>

#include <memory>
#include <stdexcept>

namespace trovel {

namespace {

void writeFile(const QString& path, const QByteArray& content)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit())
        throw std::runtime_error(
            QStringLiteral("Cannot save %1: %2").arg(path, file.errorString()).toStdString());
}

}  // namespace

QFuture<void> SaveDialogShare::shareFile(
    const QByteArray& content, const QString& fileName, const QString& mimeType)
{
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    const QDir downloads(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
    auto* dialog = new QFileDialog(QApplication::activeWindow());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setMimeTypeFilters({mimeType});
    // The dialog takes a missing folder for a relative path, so it starts where it likes then.
    if (downloads.exists())
        dialog->setDirectory(downloads);
    dialog->selectFile(fileName);
    QObject::connect(dialog, &QDialog::finished, dialog, [promise, dialog, content](int result) {
        try {
            if (result == QDialog::Accepted)
                writeFile(dialog->selectedFiles().value(0), content);
        } catch (...) {
            promise->setException(std::current_exception());
        }
        promise->finish();
    });
    dialog->open();
    return promise->future();
}

}  // namespace trovel
