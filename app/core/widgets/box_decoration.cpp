#include "core/widgets/box_decoration.h"

#include <QCache>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstring>
#include <memory>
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

// What a blurred shadow image depends on: the same key gives the same pixels.
struct ShadowKey {
    QSize pixels;  // the box in device pixels
    qreal radius;
    quint64 color;  // QRgba64
    qreal blurRadius;
    qreal scale;

    bool operator==(const ShadowKey&) const = default;
};

size_t qHash(const ShadowKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.pixels.width(), key.pixels.height(), key.radius, key.color, key.blurRadius, key.scale);
}

// The blurred shadow of a box of the key's size, drawn at the box's top left less the reach.
QImage blurredShadow(const ShadowKey& key, const QSizeF& box, qreal sigma, int reach)
{
    QImage image((box.toSize() + QSize(2 * reach, 2 * reach)) * key.scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(key.scale);
    image.fill(Qt::transparent);
    {
        QPainter shape(&image);
        shape.setRenderHint(QPainter::Antialiasing);
        shape.setPen(Qt::NoPen);
        shape.setBrush(QColor(QRgba64::fromRgba64(key.color)));
        shape.drawRoundedRect(QRectF(QPointF(reach, reach), box), key.radius, key.radius);
    }
    if (sigma > 0)
        gaussianBlur(image, sigma * key.scale);
    return image;
}

// Blurring is the costly part of a card's paint, and a list holds many cards of one size: each
// shadow is blurred once and kept, up to about 32 MB of images per painting thread.
QCache<ShadowKey, QImage>& shadowCache()
{
    thread_local QCache<ShadowKey, QImage> cache(32 * 1024);
    return cache;
}

void paintShadow(QPainter& painter, const QRectF& box, qreal radius, const BoxShadow& shadow)
{
    // The blur radius means what it means for Material shadows: sigma = 0.57735 * blur + 0.5.
    const qreal sigma = shadow.blurRadius > 0 ? shadow.blurRadius * 0.57735 + 0.5 : 0;
    const int reach = int(std::ceil(3 * sigma));
    const qreal scale = painter.device() ? painter.device()->devicePixelRatioF() : 1;
    const ShadowKey key{box.size().toSize(), radius, shadow.color.rgba64(), shadow.blurRadius, scale};
    const QPointF origin = box.topLeft() + shadow.offset - QPointF(reach, reach);
    QCache<ShadowKey, QImage>& cache = shadowCache();
    if (const QImage* kept = cache.object(key)) {
        painter.drawImage(origin, *kept);
        return;
    }
    auto image = std::make_unique<QImage>(blurredShadow(key, box.size(), sigma, reach));
    painter.drawImage(origin, *image);
    // An image larger than the whole cache is not kept (insert would delete it).
    const qsizetype kilobytes = qMax<qsizetype>(1, image->sizeInBytes() / 1024);
    if (kilobytes <= cache.maxCost())
        cache.insert(key, image.release(), kilobytes);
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
