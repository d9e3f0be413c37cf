/*
 * Holds a form dialog open until its subclass's check finds nothing wrong, with one error line for
 * the whole form and message lines for single fields. Submitting runs the check: a clean result
 * accepts the dialog, while a failed one leaves its messages on view and ties the fields' change
 * signals to the same check. Those later checks only refresh the messages, so accepting still
 * takes another submit.
 */
#include "core/ui/form_dialog.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace trovel {

namespace {

QLabel* errorLine(QWidget* parent, const QString& objectName)
{
    auto* line = new QLabel(parent);
    line->setObjectName(objectName);
    line->setWordWrap(true);
    line->setTextFormat(Qt::PlainText);
    QPalette palette = line->palette();
    palette.setColor(QPalette::WindowText, AppColors::error);
    line->setPalette(palette);
    line->hide();
    return line;
}

void showLine(QLabel* line, const QString& text)
{
    line->setText(text);
    line->setVisible(!text.isEmpty());
}

}  // namespace

FormDialog::FormDialog(QWidget* parent, const QString& title, const QString& submitLabel)
    : AppDialog(parent, title), m_error(errorLine(this, QStringLiteral("form_error")))
{
    // Between the fields (content, filled later by the subclass) and the buttons.
    qobject_cast<QVBoxLayout*>(layout())->insertWidget(2, m_error);

    m_cancel = addDismissButton(QStringLiteral("Cancel"), Kind::text);
    m_cancel->setObjectName(QStringLiteral("form_cancel"));
    m_submit = addButton(submitLabel, Kind::filled);
    m_submit->setObjectName(QStringLiteral("form_submit"));
    connect(m_submit, &QPushButton::clicked, this, &FormDialog::submit);
}

QString FormDialog::errorText() const
{
    // isHidden tells whether the line itself was hidden, so the text is answered even while the
    // dialog is not on screen.
    return m_error->isHidden() ? QString() : m_error->text();
}

QLabel* FormDialog::addFieldMessage(const QString& objectName)
{
    QLabel* message = errorLine(this, objectName);
    m_fieldMessages.append(message);
    return message;
}

void FormDialog::setFieldMessage(QLabel* message, const QString& text)
{
    showLine(message, text);
    // Adds up over one check: a text under one field followed by an empty text for the next still
    // leaves this true.
    m_fieldMessageSet = m_fieldMessageSet || !text.isEmpty();
}

bool FormDialog::showCheck()
{
    for (QLabel* message : std::as_const(m_fieldMessages))
        showLine(message, QString());
    m_fieldMessageSet = false;
    const QString error = check();
    showLine(m_error, error);
    // The flag is read after check() has had its chance to set it, so a field message keeps the
    // form open even when check() answers an empty text.
    return error.isEmpty() && !m_fieldMessageSet;
}

void FormDialog::submit()
{
    if (showCheck())
        accept();
    else
        recheckOnEdits();
}

void FormDialog::recheckOnEdits()
{
    // Connecting again after a second failed submit would run the check twice for each edit.
    if (m_rechecking)
        return;
    m_rechecking = true;
    const auto recheck = [this] { showCheck(); };
    for (QLineEdit* field : findChildren<QLineEdit*>()) {
        // A combo box's own line is followed through the combo box.
        if (!qobject_cast<QComboBox*>(field->parentWidget()))
            connect(field, &QLineEdit::textChanged, this, recheck);
    }
    for (QPlainTextEdit* field : findChildren<QPlainTextEdit*>())
        connect(field, &QPlainTextEdit::textChanged, this, recheck);
    for (QComboBox* field : findChildren<QComboBox*>()) {
        connect(field, &QComboBox::currentIndexChanged, this, recheck);
        connect(field, &QComboBox::editTextChanged, this, recheck);
    }
    for (QDateTimeEdit* field : findChildren<QDateTimeEdit*>())
        connect(field, &QDateTimeEdit::dateTimeChanged, this, recheck);
    for (QAbstractButton* choice : findChildren<QAbstractButton*>()) {
        // Plain push buttons hold no choice, so clicking them needs no new check.
        if (choice->isCheckable())
            connect(choice, &QAbstractButton::toggled, this, recheck);
    }
}

}  // namespace trovel
