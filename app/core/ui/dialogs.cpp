/*
 * Opens dialogs without blocking and turns their closing into an awaited result. showDialog joins
 * two endings in one Completion: finished carries the result code, destroyed stands for Rejected,
 * and the first to complete it counts. confirm builds a question on AppDialog and reduces that
 * code to yes or no.
 */
#include "core/ui/dialogs.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/ui/app_dialog.h"
#include "core/ui/completion.h"
#include "core/ui/dialog_answerer.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace trovel {

QCoro::Task<int> showDialog(QDialog* dialog)
{
    Completion<int> closed;
    // The captured copy shares its state with closed, so completing it resumes the co_await below
    // from inside the finished signal.
    QObject::connect(dialog, &QDialog::finished, dialog, [closed](int code) mutable { closed.complete(code); });
    // A dialog dies unanswered with its parent screen: the opener resumes after the screen is gone.
    QObject::connect(dialog, &QObject::destroyed, [closed]() mutable { closed.completeLater(QDialog::Rejected); });
    QPointer<QDialog> guard(dialog);
    dialog->open();
    DialogAnswerer::offer(*dialog);
    const int code = co_await closed;
    // The dialog may be gone already, which guard shows. deleteLater rather than delete, because
    // this can run while the dialog is still emitting finished.
    if (guard)
        guard->deleteLater();
    co_return code;
}

QCoro::Task<bool> confirm(QWidget* parent, QString title, QString message, QString confirmLabel,
                          QColor confirmColor, QString cancelLabel, QString confirmKey, QString titleIcon)
{
    auto* dialog = new AppDialog(parent, title);
    dialog->setObjectName(QStringLiteral("confirm_dialog"));
    if (!titleIcon.isEmpty())
        dialog->setTitleIcon(titleIcon, confirmColor);
    auto* text = new QLabel(message, dialog);
    text->setObjectName(QStringLiteral("confirm_message"));
    text->setWordWrap(true);
    text->setTextFormat(Qt::PlainText);
    dialog->content()->addWidget(text);

    QPushButton* cancel = dialog->addButton(cancelLabel, Kind::text);
    cancel->setObjectName(QStringLiteral("confirm_cancel"));
    QPushButton* ok = dialog->addButton(confirmLabel, Kind::filled);
    ok->setObjectName(confirmKey);
    ok->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; }")
                          .arg(confirmColor.name(), AppColors::onPrimary.name()));
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);

    co_return co_await showDialog(dialog) == QDialog::Accepted;
}

}  // namespace trovel
