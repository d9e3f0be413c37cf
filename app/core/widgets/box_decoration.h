#pragma once

#include <QColor>
#include <QLinearGradient>
#include <QList>
#include <QMargins>
#include <QPointF>

#include <optional>

class QPainter;
class QRectF;

namespace trovel {

struct BorderSide {
    QColor color;
    qreal width = 1;
};

struct BoxShadow {
    QColor color;
    QPointF offset;
    qreal blurRadius = 0;
};

// How a box is painted: its fill (the gradient over the colour when both are set), a border
// on all sides, round corners and soft shadows below it. Gradients are in object bounding
// mode, so (0, 0) is the box's top left and (1, 1) its bottom right.
struct BoxDecoration {
    std::optional<QColor> color;
    std::optional<QLinearGradient> gradient;
    BorderSide border;
    qreal radius = 0;
    QList<BoxShadow> shadows;
};

// A gradient from the top left corner to the bottom right one.
QLinearGradient diagonalGradient(const QColor& from, const QColor& to);

// Paints the shadows (outside box) and then the box itself.
void paintBoxDecoration(QPainter& painter, const QRectF& box, const BoxDecoration& decoration);

// The space beside a box that its shadows mostly cover: half the blur beyond the offset.
QMargins shadowMargins(const BoxDecoration& decoration);

}  // namespace trovel
