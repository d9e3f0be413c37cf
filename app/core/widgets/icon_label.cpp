/*
 * Renders an icon once into a label's pixmap and fixes the label's size so a layout cannot stretch
 * it.
 */
#include "core/widgets/icon_label.h"

#include "core/widgets/icon_font.h"

#include <QLabel>

namespace trovel {

QLabel* iconLabel(const QString& icon, const QColor& color, int size, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setPixmap(IconFont::icon(icon, color, size).pixmap(size, size));
    label->setFixedSize(size, size);
    return label;
}

}  // namespace trovel
