/*
 * Asks for a reason to post in spite of the tare limit and waits for the answer as a coroutine.
 * The widgets are built and connected first, then showDialog suspends until the dialog closes. The
 * typed text travels through a local of the coroutine, filled by the accepted signal, because the
 * field cannot be read afterwards.
 */
#include "features/procurement/tare_override_dialog.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/ui/app_dialog.h"
#include "core/ui/dialogs.h"
#include "core/ui/first_show.h"
#include "core/widgets/button_text.h"
#include "core/widgets/labelled_field.h"
#include "core/widgets/styled_label.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace trovel {

QCoro::Task<std::optional<QString>> askTareOverride(QWidget* parent, QString message)
{
    auto* dialog = new AppDialog(parent, QStringLiteral("Tare Exceeds Threshold"));
    dialog->setObjectName(QStringLiteral("grn_tare_override_dialog"));
    dialog->setTitleIcon(QStringLiteral("warning_amber"), AppColors::pending);

    // The message is shown as it was passed in, in a tinted box above the field.
    auto* box = styledLabel(message, 14, QFont::Medium, AppColors::pendingText, dialog);
    box->setObjectName(QStringLiteral("grn_tare_override_message"));
    box->setStyleSheet(QStringLiteral("background: %1; border-radius: 10px; padding: 12px;")
                           .arg(AppColors::pendingLight.name()));
    dialog->content()->addWidget(box);
    auto* field = new LabelledField(QStringLiteral("Reason for override"), QStringLiteral("edit_note"), dialog);
    QLineEdit* reason = field->edit();
    reason->setObjectName(QStringLiteral("grn_tare_override_reason_field"));
    reason->setAccessibleName(QStringLiteral("Reason for override"));
    dialog->content()->addWidget(field);
    focusOnFirstShow(dialog, reason);

    QPushButton* cancel = dialog->addButton(QStringLiteral("Cancel"), Kind::text);
    cancel->setObjectName(QStringLiteral("grn_tare_override_cancel"));
    // Qt takes a single & in a button's text as the mark of a shortcut key, so this label goes
    // through literalButtonText to show the character itself.
    QPushButton* submit = dialog->addButton(literalButtonText(QStringLiteral("Override & Post")), Kind::filled);
    submit->setObjectName(QStringLiteral("grn_tare_override_submit"));
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(submit, &QPushButton::clicked, dialog, &QDialog::accept);

    // The field dies with the dialog; read it as the dialog closes.
    std::optional<QString> given;
    // The reference to given stays valid because the coroutine's frame keeps its locals while
    // suspended. With reason as the context, the connection ends when the field is destroyed. It
    // must be made before the wait below, or the signal would be missed.
    QObject::connect(dialog, &QDialog::accepted, reason, [&given, reason] { given = reason->text().trimmed(); });
    const int code = co_await showDialog(dialog);
    if (code != QDialog::Accepted)
        co_return std::nullopt;
    // A blank field gives an empty text, not none, so the caller can tell it from a cancel; "  wet
    // crate " comes back as "wet crate".
    co_return given;
}

}  // namespace trovel
