/*
 * Small helpers that derive fonts and colours for the shell widgets.
 */
#include "core/widgets/shell_look.h"

#include <QApplication>

namespace trovel::ShellLook {

QFont font(int pixelSize, QFont::Weight weight)
{
    QFont result = QApplication::font();
    result.setPixelSize(pixelSize);
    result.setWeight(weight);
    return result;
}

QString css(const QColor& colour)
{
    if (colour.alpha() == 255)
        return colour.name(QColor::HexRgb);
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue())
        .arg(colour.alpha());
}

QColor withOpacity(QColor colour, qreal opacity)
{
    // Scales the alpha the colour already has instead of replacing it: 0.5 with an opacity of 0.5
    // becomes 0.25.
    colour.setAlphaF(colour.alphaF() * opacity);
    return colour;
}

}  // namespace trovel::ShellLook
