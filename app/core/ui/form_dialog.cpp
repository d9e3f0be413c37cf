#include "core/ui/form_dialog.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"

#include <QLabel>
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
    m_fieldMessageSet = m_fieldMessageSet || !text.isEmpty();
}

void FormDialog::submit()
{
    for (QLabel* message : std::as_const(m_fieldMessages))
        showLine(message, QString());
    m_fieldMessageSet = false;
    const QString error = check();
    showLine(m_error, error);
    if (error.isEmpty() && !m_fieldMessageSet)
        accept();
}

}  // namespace trovel
