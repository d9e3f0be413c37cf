#include "core/widgets/box_decoration.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstring>
#include <vector>

namespace trovel {

namespace {

// One pass of a box blur over count pixels, step bytes apart; outside the image is clear.
void blurLine(uchar* first, int count, int step, int radius, std::vector<uchar>& copy)
{
    copy.resize(std::size_t(count) * 4);
    for (int i = 0; i < count; ++i)
        std::memcpy(&copy[std::size_t(i) * 4], first + std::ptrdiff_t(i) * step, 4);
    const auto add = [&](int sum[4], int i, int sign) {
        if (i < 0 || i >= count)
            return;
        for (int c = 0; c < 4; ++c)
            sum[c] += sign * copy[std::size_t(i) * 4 + c];
    };
    int sum[4] = {0, 0, 0, 0};
    for (int i = -radius; i < radius; ++i)
        add(sum, i, 1);
    const int window = 2 * radius + 1;
    for (int i = 0; i < count; ++i) {
        add(sum, i + radius, 1);
        uchar* pixel = first + std::ptrdiff_t(i) * step;
        for (int c = 0; c < 4; ++c)
            pixel[c] = uchar(sum[c] / window);
        add(sum, i - radius, -1);
    }
}

// Three box blurs come close to a Gaussian; the image is premultiplied, so every channel
// blurs alike.
void gaussianBlur(QImage& image, qreal sigma)
{
    const int radius = qMax(1, int(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2)));
    std::vector<uchar> copy;
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < image.height(); ++y)
            blurLine(image.scanLine(y), image.width(), 4, radius, copy);
        for (int x = 0; x < image.width(); ++x)
            blurLine(image.bits() + std::ptrdiff_t(x) * 4, image.height(), int(image.bytesPerLine()), radius, copy);
    }
}

void paintShadow(QPainter& painter, const QRectF& box, qreal radius, const BoxShadow& shadow)
{
    // The blur radius means what it means for Material shadows: sigma = 0.57735 * blur + 0.5.
    const qreal sigma = shadow.blurRadius > 0 ? shadow.blurRadius * 0.57735 + 0.5 : 0;
    const int reach = int(std::ceil(3 * sigma));
    const qreal scale = painter.device() ? painter.device()->devicePixelRatioF() : 1;
    QImage image((box.size().toSize() + QSize(2 * reach, 2 * reach)) * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    {
        QPainter shape(&image);
        shape.setRenderHint(QPainter::Antialiasing);
        shape.setPen(Qt::NoPen);
        shape.setBrush(shadow.color);
        shape.drawRoundedRect(QRectF(QPointF(reach, reach), box.size()), radius, radius);
    }
    if (sigma > 0)
        gaussianBlur(image, sigma * scale);
    painter.drawImage(box.topLeft() + shadow.offset - QPointF(reach, reach), image);
}

}  // namespace

QLinearGradient diagonalGradient(const QColor& from, const QColor& to)
{
    QLinearGradient gradient(0, 0, 1, 1);
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    return gradient;
}

void paintBoxDecoration(QPainter& painter, const QRectF& box, const BoxDecoration& decoration)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (const BoxShadow& shadow : decoration.shadows)
        paintShadow(painter, box, decoration.radius, shadow);

    if (decoration.gradient)
        painter.setBrush(*decoration.gradient);
    else if (decoration.color)
        painter.setBrush(*decoration.color);
    else
        painter.setBrush(Qt::NoBrush);
    const qreal width = decoration.border.width;
    if (width > 0)
        painter.setPen(QPen(decoration.border.color, width));
    else
        painter.setPen(Qt::NoPen);
    // The border lies inside the box, as a Material border does.
    const QRectF inner = box.adjusted(width / 2, width / 2, -width / 2, -width / 2);
    const qreal radius = qMax<qreal>(0, decoration.radius - width / 2);
    painter.drawRoundedRect(inner, radius, radius);
    painter.restore();
}

QMargins shadowMargins(const BoxDecoration& decoration)
{
    QMargins margins;
    for (const BoxShadow& shadow : decoration.shadows) {
        const qreal half = shadow.blurRadius / 2;
        margins.setLeft(qMax(margins.left(), int(std::ceil(half - shadow.offset.x()))));
        margins.setRight(qMax(margins.right(), int(std::ceil(half + shadow.offset.x()))));
        margins.setTop(qMax(margins.top(), int(std::ceil(half - shadow.offset.y()))));
        margins.setBottom(qMax(margins.bottom(), int(std::ceil(half + shadow.offset.y()))));
    }
    return margins;
}

}  // namespace trovel
