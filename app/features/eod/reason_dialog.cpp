/*
 * Builds a form dialog with a single text field, filled with the text kept from a failed request,
 * and answers it trimmed; what an empty answer means is left to the caller.
 */
#include "features/eod/reason_dialog.h"

#include "core/widgets/labelled_field.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace trovel {

ReasonDialog::ReasonDialog(QWidget* parent, const QString& title, const QString& fieldLabel,
                           std::optional<QString> kept)
    : DraftDialog(parent, title, QStringLiteral("Confirm"), std::move(kept))
{
    setObjectName(QStringLiteral("reason_dialog"));
    setMinimumWidth(380);
    submitButton()->setObjectName(QStringLiteral("reason_dialog_submit"));
    auto* field = new LabelledField(fieldLabel, QStringLiteral("edit_note"), this);
    m_field = field->edit();
    m_field->setObjectName(QStringLiteral("reason_dialog_field"));
    // refill() holds a value only when a draft was kept; otherwise the field starts empty.
    m_field->setText(refill().value_or(QString()));
    content()->addWidget(field);
    m_field->setFocus();
}

ReasonDialog::Result ReasonDialog::answer() const
{
    return m_field->text().trimmed();
}

}  // namespace trovel
