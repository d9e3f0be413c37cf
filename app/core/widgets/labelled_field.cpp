/*
 * Stacks a label over a line edit and switches that edit between plain and masked display; callers
 * work with the text through the edit itself.
 */
#include "core/widgets/labelled_field.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/widgets/icon_font.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace trovel {

LabelledField::LabelledField(const QString& label, const QString& icon, QWidget* parent, const QColor& iconColor)
    : QWidget(parent), m_label(new QLabel(label, this)), m_edit(new QLineEdit(this))
{
    AppTheme::setKind(m_label, Kind::fieldLabel);
    m_label->setBuddy(m_edit);
    m_edit->addAction(IconFont::icon(icon, iconColor, 20), QLineEdit::LeadingPosition);
    // The name is a copy taken here, so it would not follow a later change of the label's text.
    m_edit->setAccessibleName(label);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(m_label);
    column->addWidget(m_edit);
}

void LabelledField::setObscured(bool obscured)
{
    // The echo mode changes the display only: text() still returns the real characters while the
    // field is obscured.
    m_edit->setEchoMode(obscured ? QLineEdit::Password : QLineEdit::Normal);
    // U+2022, whatever character the platform style would use.
    m_edit->setStyleSheet(obscured ? QStringLiteral("QLineEdit { lineedit-password-character: 8226; }") : QString());
}

}  // namespace trovel
