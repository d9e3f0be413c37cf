#pragma once

#include <QColor>
#include <QFont>
#include <QString>

namespace trovel::ShellLook {

// The application font at a pixel size and weight.
QFont font(int pixelSize, QFont::Weight weight = QFont::Normal);
// A colour as style sheets read it, translucent ones as rgba().
QString css(const QColor& colour);
// The colour at this opacity.
QColor withOpacity(QColor colour, qreal opacity);

}  // namespace trovel::ShellLook
