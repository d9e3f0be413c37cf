/*
 * Sets up a line edit whose clear action shows only while there is text. Clearing raises the same
 * textChanged signal as typing does, and that signal hides the action again.
 */
#include "core/widgets/search_field.h"

#include "core/theme/app_colors.h"
#include "core/widgets/icon_font.h"

#include <QAction>

namespace trovel {

SearchField::SearchField(const QString& key, const QString& placeholder, QWidget* parent, const QString& clearKey)
    : QLineEdit(parent)
{
    setObjectName(key);
    setPlaceholderText(placeholder);
    setAccessibleName(placeholder);
    addAction(IconFont::icon(QStringLiteral("search"), AppColors::primary, 20), QLineEdit::LeadingPosition);
    m_clear = addAction(IconFont::icon(QStringLiteral("clear"), AppColors::secondaryText, 20), QLineEdit::TrailingPosition);
    m_clear->setObjectName(clearKey.isEmpty() ? key + QStringLiteral("_clear") : clearKey);
    m_clear->setToolTip(QStringLiteral("Clear"));
    // No textChanged is emitted for the empty text the field starts with, so the first state is
    // set by hand.
    m_clear->setVisible(false);
    connect(m_clear, &QAction::triggered, this, &QLineEdit::clear);
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) { m_clear->setVisible(!text.isEmpty()); });
}

}  // namespace trovel
