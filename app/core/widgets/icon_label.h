#pragma once

#include <QColor>
#include <QString>

class QLabel;
class QWidget;

namespace trovel {

// A Material icon as a label of exactly its size, for rows and cards that place icons in layouts.
QLabel* iconLabel(const QString& icon, const QColor& color, int size, QWidget* parent);

}  // namespace trovel
