#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QLabel;
class QWidget;

namespace trovel {

// A plain-text label that wraps, in the given size, weight and colour.
QLabel* styledLabel(const QString& text, int pixelSize, QFont::Weight weight, const QColor& color,
                    QWidget* parent = nullptr);

}  // namespace trovel
