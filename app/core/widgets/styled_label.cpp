/*
 * Makes a label and styles it through its font and palette, without a style sheet.
 */
#include "core/widgets/styled_label.h"

#include <QLabel>

namespace trovel {

QLabel* styledLabel(const QString& text, int pixelSize, QFont::Weight weight, const QColor& color, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    // Starting from the label's own font keeps its family; only size and weight change.
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

}  // namespace trovel
