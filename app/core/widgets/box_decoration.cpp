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
int boxBlurRadius(qreal sigma)
{
    return qMax(1, int(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2)));
}

void gaussianBlur(QImage& image, qreal sigma)
{
    const int radius = boxBlurRadius(sigma);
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
    QSize box;  // the blurred box, in logical pixels
    qreal radius;
    quint64 color;  // QRgba64
    qreal blurRadius;
    qreal scale;

    bool operator==(const ShadowKey&) const = default;
};

size_t qHash(const ShadowKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.box.width(), key.box.height(), key.radius, key.color, key.blurRadius, key.scale);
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

// Blurring is the costly part of a card's paint: each shadow is blurred once and kept, up to
// about 32 MB of images per painting thread.
QCache<ShadowKey, QImage>& shadowCache()
{
    thread_local QCache<ShadowKey, QImage> cache(32 * 1024);
    return cache;
}

// Where a length is cut into its two ends of the given size and the middle between them.
struct EndCuts {
    qreal at[4];
};

EndCuts endCuts(qreal length, qreal end)
{
    return {{0, end, length - end, length}};
}

// Draws image over target with its middle row and column stretched: the ends (end logical
// pixels on each side) as they are, the middle across the rest.
void drawStretched(QPainter& painter, const QRectF& target, const QImage& image, QSizeF end)
{
    const qreal scale = image.devicePixelRatio();
    const QSizeF source = QSizeF(image.size()) / scale;
    const EndCuts fromX = endCuts(source.width(), end.width());
    const EndCuts fromY = endCuts(source.height(), end.height());
    const EndCuts toX = endCuts(target.width(), end.width());
    const EndCuts toY = endCuts(target.height(), end.height());
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const QRectF to(QPointF(toX.at[column], toY.at[row]), QPointF(toX.at[column + 1], toY.at[row + 1]));
            const QRectF from(QPointF(fromX.at[column], fromY.at[row]) * scale,
                              QPointF(fromX.at[column + 1], fromY.at[row + 1]) * scale);
            if (!to.isEmpty() && !from.isEmpty())
                painter.drawImage(to.translated(target.topLeft()), image, from);
        }
    }
}

void paintShadow(QPainter& painter, const QRectF& box, qreal radius, const BoxShadow& shadow)
{
    // The blur radius means what it means for Material shadows: sigma = 0.57735 * blur + 0.5.
    const qreal sigma = shadow.blurRadius > 0 ? shadow.blurRadius * 0.57735 + 0.5 : 0;
    const int reach = int(std::ceil(3 * sigma));
    const qreal scale = painter.device() ? painter.device()->devicePixelRatioF() : 1;
    // Along a straight edge the shadow is the same at every point: a box just long enough for
    // its round corners, the blur's spread beside them and one middle pixel is blurred, and
    // that middle is stretched over the rest. So every card, whatever its size, blurs a small
    // image, and boxes of any size share it.
    const int spread = sigma > 0 ? int(std::ceil(3.0 * boxBlurRadius(sigma * scale) / scale)) : 0;
    const int corner = int(std::ceil(radius)) + spread + 1;
    const int shortest = 2 * corner + 1;
    const QSize whole = box.size().toSize();
    const bool stretchX = whole.width() > shortest;
    const bool stretchY = whole.height() > shortest;
    const QSizeF blurredBox(stretchX ? shortest : box.width(), stretchY ? shortest : box.height());
    const ShadowKey key{blurredBox.toSize(), radius, shadow.color.rgba64(), shadow.blurRadius, scale};
    const QPointF origin = box.topLeft() + shadow.offset - QPointF(reach, reach);
    const QRectF target(origin, box.size() + QSizeF(2 * reach, 2 * reach));
    const QSizeF end(stretchX ? reach + corner : 0, stretchY ? reach + corner : 0);

    QCache<ShadowKey, QImage>& cache = shadowCache();
    const QImage* image = cache.object(key);
    std::unique_ptr<QImage> made;
    if (!image) {
        made = std::make_unique<QImage>(blurredShadow(key, blurredBox, sigma, reach));
        image = made.get();
    }
    if (stretchX || stretchY)
        drawStretched(painter, target, *image, end);
    else
        painter.drawImage(origin, *image);
    if (!made)
        return;
    // An image larger than the whole cache is not kept (insert would delete it).
    const qsizetype kilobytes = qMax<qsizetype>(1, made->sizeInBytes() / 1024);
    if (kilobytes <= cache.maxCost())
        cache.insert(key, made.release(), kilobytes);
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
