#include "core/ui/form_dialog.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace trovel {

FormDialog::FormDialog(QWidget* parent, const QString& title, const QString& submitLabel)
    : AppDialog(parent, title), m_error(new QLabel(this))
{
    m_error->setObjectName(QStringLiteral("form_error"));
    m_error->setWordWrap(true);
    m_error->setTextFormat(Qt::PlainText);
    QPalette palette = m_error->palette();
    palette.setColor(QPalette::WindowText, AppColors::error);
    m_error->setPalette(palette);
    m_error->hide();
    // Between the fields (content, filled later by the subclass) and the buttons.
    qobject_cast<QVBoxLayout*>(layout())->insertWidget(2, m_error);

    m_cancel = addButton(QStringLiteral("Cancel"), Kind::text);
    m_cancel->setObjectName(QStringLiteral("form_cancel"));
    m_submit = addButton(submitLabel, Kind::filled);
    m_submit->setObjectName(QStringLiteral("form_submit"));
    // Enter in a field submits the form, as it does in any desktop dialog.
    m_submit->setDefault(true);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_submit, &QPushButton::clicked, this, &FormDialog::submit);
}

QString FormDialog::errorText() const
{
    return m_error->isHidden() ? QString() : m_error->text();
}

void FormDialog::submit()
{
    const QString error = check();
    m_error->setText(error);
    m_error->setVisible(!error.isEmpty());
    if (error.isEmpty())
        accept();
}

}  // namespace trovel
