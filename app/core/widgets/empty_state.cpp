/*
 * Builds a placeholder from two labels, an icon rendered once to a pixmap and a wrapped line of
 * text, stacked in a column. All the work is done in the constructor, and the labels belong to the
 * widget.
 */
#include "core/widgets/empty_state.h"

#include "core/theme/app_colors.h"
#include "core/widgets/icon_font.h"

#include <QLabel>
#include <QVBoxLayout>

namespace trovel {

namespace {
constexpr int iconSize = 48;
}

EmptyState::EmptyState(const QString& icon, const QString& text, QWidget* parent)
    : EmptyState(icon, AppColors::secondaryText, text, parent)
{
}

EmptyState::EmptyState(const QString& icon, const QColor& iconColor, const QString& text, QWidget* parent)
    : QWidget(parent)
{
    auto* image = new QLabel(this);
    image->setObjectName(QStringLiteral("empty_state_icon"));
    image->setPixmap(IconFont::icon(icon, iconColor, iconSize).pixmap(iconSize, iconSize));
    auto* line = new QLabel(text, this);
    line->setObjectName(QStringLiteral("empty_state_text"));
    line->setWordWrap(true);
    // Plain text keeps Qt from reading markup in the string, so angle brackets appear as typed.
    line->setTextFormat(Qt::PlainText);
    line->setAlignment(Qt::AlignCenter);
    QPalette palette = line->palette();
    palette.setColor(QPalette::WindowText, AppColors::secondaryText);
    line->setPalette(palette);

    auto* column = new QVBoxLayout(this);
    column->setSpacing(12);
    // Equal stretches above and below share the spare height and keep the pair in the vertical
    // middle.
    column->addStretch(1);
    column->addWidget(image, 0, Qt::AlignHCenter);
    column->addWidget(line);
    column->addStretch(1);
}

}  // namespace trovel
