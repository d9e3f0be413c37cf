/*
 * Builds the revoke question, waits for it to close and turns the result into an optional reason.
 * The text is copied out by a handler on the dialog's accepted signal, since the field may be gone
 * once the wait ends. Every result but Accepted becomes none.
 */
#include "core/ui/revoke_device_dialog.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/ui/app_dialog.h"
#include "core/ui/dialogs.h"
#include "core/widgets/labelled_field.h"
#include "core/widgets/styled_label.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace trovel {

QCoro::Task<std::optional<QString>> askRevokeDevice(QWidget* parent, QString displayName, RevokeDeviceKeys keys)
{
    auto* dialog = new AppDialog(parent, QStringLiteral("Revoke Device?"));
    dialog->setObjectName(QStringLiteral("revoke_device_dialog"));
    auto* message = styledLabel(
        displayName + QStringLiteral(" will be signed out immediately and can never use its current session again."),
        14, QFont::Normal, AppColors::mainText, dialog);
    message->setObjectName(QStringLiteral("revoke_device_message"));
    auto* reason = new LabelledField(QStringLiteral("Reason (optional)"), QStringLiteral("edit_note"), dialog);
    // The caller names this field and the confirming button; the dialog, message and cancel button
    // have fixed names.
    reason->edit()->setObjectName(keys.reasonField);
    dialog->content()->addWidget(message);
    dialog->content()->addWidget(reason);

    QPushButton* cancel = dialog->addButton(QStringLiteral("Cancel"), Kind::text);
    cancel->setObjectName(QStringLiteral("revoke_cancel_button"));
    QPushButton* revoke = dialog->addButton(QStringLiteral("Revoke"), Kind::filled);
    revoke->setObjectName(keys.confirmButton);
    revoke->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; }")
                              .arg(AppColors::error.name(), AppColors::onError.name()));
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(revoke, &QPushButton::clicked, dialog, &QDialog::accept);

    // Guarded, so the handler below skips a field that is already deleted.
    QPointer<QLineEdit> field = reason->edit();
    // Read before showDialog deletes the dialog, which happens after it has answered.
    QString typed;
    // Connected before the dialog is shown. typed is captured by reference, which holds because it
    // lives in this coroutine's frame across the wait.
    QObject::connect(dialog, &QDialog::accepted, dialog, [field, &typed] {
        if (field)
            typed = field->text();
    });
    const int answer = co_await showDialog(dialog);
    if (answer != QDialog::Accepted)
        co_return std::nullopt;
    // A field left blank answers an empty string, not none, so the caller can tell "no reason"
    // from "cancelled".
    co_return typed;
}

}  // namespace trovel
