#pragma once

#include <QDialog>
#include <QFuture>
#include <QPromise>

#include <exception>
#include <memory>
#include <utility>

namespace trovel {

// Opens the dialog without a nested event loop and gives a future that settles when it closes:
// after `onAccepted` ran when the user accepted (its failure becomes the future's), at once when
// the user cancelled. The dialog deletes itself on close.
template <typename OnAccepted>
QFuture<void> openDialogFuture(QDialog* dialog, OnAccepted onAccepted)
{
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QDialog::finished, dialog,
        [promise, onAccepted = std::move(onAccepted)](int result) {
            try {
                if (result == QDialog::Accepted)
                    onAccepted();
            } catch (...) {
                promise->setException(std::current_exception());
            }
            promise->finish();
        });
    dialog->open();
    return promise->future();
}

// openDialogFuture for a dialog whose acceptance answers a value: the future holds what
// `onAccepted` returned, or a default value when the user cancelled.
template <typename Result, typename OnAccepted>
QFuture<Result> openDialogFutureOf(QDialog* dialog, OnAccepted onAccepted)
{
    auto promise = std::make_shared<QPromise<Result>>();
    promise->start();
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QDialog::finished, dialog,
        [promise, onAccepted = std::move(onAccepted)](int result) {
            try {
                promise->addResult(result == QDialog::Accepted ? onAccepted() : Result());
            } catch (...) {
                promise->setException(std::current_exception());
            }
            promise->finish();
        });
    dialog->open();
    return promise->future();
}

}  // namespace trovel
