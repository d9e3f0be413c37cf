/*
 * Plots one value per day as a line that eases from the values last shown to new ones. setPoints
 * records the starting values, fixes the axis and starts the animation, whose ticks only ask for
 * repaints; pointAt turns the current in-between value into pixels for both painting and finding
 * the hovered day. The hovered index is shared state that the tooltip and the accessible
 * description follow, so describe has to run after each change to it or to the points.
 */
#include "features/dashboard/trend_chart.h"

#include "features/dashboard/chart_math.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace trovel {

namespace {

constexpr double leftReserve = 44;
constexpr double bottomReserve = 28;
constexpr double topPad = 8;
constexpr double rightPad = 8;
const QColor trendTeal = QColor::fromRgba(0xFF0D9488);

// Shared by all charts and read when setPoints runs.
bool s_animated = true;

// Converts by way of text to a double, for placing points only; the tooltip is built from the
// day's own record.
double trendValue(const DailySalesPoint& point)
{
    return point.netSales.toPlainString().toDouble();
}

QFont chartFont(const QFont& base, int pixelSize, bool bold = false)
{
    QFont font = base;
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

}  // namespace

TrendChart::TrendChart(QWidget* parent) : QWidget(parent)
{
    // Without tracking, Qt sends move events only while a button is held down.
    setMouseTracking(true);
    setMinimumHeight(120);
    m_animation.setDuration(150);
    m_animation.setStartValue(0.0);
    m_animation.setEndValue(1.0);
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void TrendChart::setAnimated(bool animated)
{
    s_animated = animated;
}

void TrendChart::setPoints(std::vector<DailySalesPoint> points)
{
    // Taken before m_points is replaced, because shownValue reads the old points and the running
    // animation. A change from 100 to 200 interrupted at 150 therefore goes on from 150. Days are
    // matched by position, not by date, and extra days rise from zero.
    std::vector<double> from;
    for (int i = 0; i < int(points.size()); ++i)
        from.push_back(i < int(m_points.size()) ? shownValue(i) : 0.0);
    m_points = std::move(points);
    m_from = std::move(from);
    // The axis switches to the new maximum at once; only the values ease.
    m_axisMaximum = trendAxisMaximum(m_points);
    // An index that still fits is kept and now means the new day at that position.
    if (m_hovered && *m_hovered >= int(m_points.size()))
        m_hovered.reset();
    // Starting a running animation does nothing in Qt, so it is stopped first to begin again from
    // 0. With animation switched off, the stop makes shownValue return the final values.
    m_animation.stop();
    if (s_animated)
        m_animation.start();
    describe();
    update();
}

double TrendChart::shownValue(int index) const
{
    const double target = trendValue(m_points[std::size_t(index)]);
    if (m_animation.state() != QAbstractAnimation::Running)
        return target;
    const double progress = m_animation.currentValue().toDouble();
    // From 100 towards 200 at progress 0.25 this gives 125.
    return m_from[std::size_t(index)] + (target - m_from[std::size_t(index)]) * progress;
}

QRectF TrendChart::plotArea() const
{
    // At least one pixel each way, so a very small widget does not get a plot of negative size.
    return QRectF(leftReserve, topPad, std::max(1.0, width() - leftReserve - rightPad),
                  std::max(1.0, height() - topPad - bottomReserve));
}

QPointF TrendChart::pointAt(int index) const
{
    const QRectF plot = plotArea();
    const int count = int(m_points.size());
    // A single day stands in the middle; below zero is held at the bottom edge.
    const double x = count <= 1 ? plot.center().x() : plot.left() + plot.width() * index / (count - 1);
    // Both the clamp and the division below rely on an axis maximum above zero.
    const double value = std::clamp(shownValue(index), 0.0, m_axisMaximum);
    return {x, plot.bottom() - plot.height() * value / m_axisMaximum};
}

// The index is used directly to look up m_points, so it must be within the current points.
void TrendChart::hover(std::optional<int> index)
{
    // Moving within the same day's range ends here, without rebuilding the description or
    // repainting.
    if (index == m_hovered)
        return;
    m_hovered = index;
    describe();
    update();
}

void TrendChart::mouseMoveEvent(QMouseEvent* event)
{
    // The margin keeps the first and last days, which lie on the plot's edges, easy to reach.
    if (m_points.empty() || !plotArea().adjusted(-8, -8, 8, 8).contains(event->position()))
        return hover(std::nullopt);
    int nearest = 0;
    for (int i = 1; i < int(m_points.size()); ++i) {
        // Only the horizontal distance counts, and on a tie the earlier day stays.
        if (std::abs(pointAt(i).x() - event->position().x()) < std::abs(pointAt(nearest).x() - event->position().x()))
            nearest = i;
    }
    hover(nearest);
}

void TrendChart::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    hover(std::nullopt);
}

void TrendChart::describe()
{
    QStringList texts;
    for (double value : trendGridValues(m_axisMaximum))
        texts << trendValueLabel(value);
    for (int position : bottomLabelPositions(int(m_points.size())))
        texts << chartDayLabel(m_points[std::size_t(position)].date);
    if (m_hovered)
        texts << trendTooltipLines(m_points[std::size_t(*m_hovered)]);
    setAccessibleDescription(texts.join(QLatin1Char('\n')));
}

void TrendChart::paintEvent(QPaintEvent*)
{
    if (m_points.empty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF plot = plotArea();

    painter.setFont(chartFont(font(), 10));
    for (double value : trendGridValues(m_axisMaximum)) {
        const double y = plot.bottom() - plot.height() * value / m_axisMaximum;
        painter.setPen(QPen(QColor::fromRgba(0xFFE2E8F0), 1, Qt::DashLine));
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.setPen(QColor::fromRgba(0xFF64748B));
        // The box ends 6 pixels before the plot, so labels of different lengths line up on the
        // right.
        painter.drawText(QRectF(0, y - 8, leftReserve - 6, 16), Qt::AlignRight | Qt::AlignVCenter,
                         trendValueLabel(value));
    }
    for (int position : bottomLabelPositions(int(m_points.size()))) {
        // Kept inside the widget, so the last day's label is not cut at the right edge.
        const double left = std::clamp(pointAt(position).x() - 30, 0.0, std::max(0.0, width() - 60.0));
        painter.drawText(QRectF(left, plot.bottom() + 6, 60, bottomReserve - 6), Qt::AlignHCenter | Qt::AlignTop,
                         chartDayLabel(m_points[std::size_t(position)].date));
    }

    QPainterPath line;
    line.moveTo(pointAt(0));
    for (int i = 1; i < int(m_points.size()); ++i)
        line.lineTo(pointAt(i));
    // The area is a closed copy; the line itself stays open, so its stroke does not run down the
    // sides and along the bottom.
    QPainterPath area = line;
    area.lineTo(pointAt(int(m_points.size()) - 1).x(), plot.bottom());
    area.lineTo(pointAt(0).x(), plot.bottom());
    area.closeSubpath();
    // The fade spans the whole plot and not the line's own height, so the fill under low values
    // starts fainter.
    QLinearGradient fade(plot.topLeft(), plot.bottomLeft());
    QColor top = trendTeal;
    top.setAlphaF(0.25);
    QColor bottom = trendTeal;
    bottom.setAlphaF(0);
    fade.setColorAt(0, top);
    fade.setColorAt(1, bottom);
    painter.fillPath(area, fade);
    painter.setPen(QPen(trendTeal, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    // A path with a single position has no segment to stroke; the round pen makes the point a dot.
    if (m_points.size() == 1)
        painter.drawPoint(pointAt(0));
    else
        painter.drawPath(line);

    if (!m_hovered)
        return;
    // The tooltip follows the moving point during an animation, while its text already shows the
    // new figures. It is painted last to lie over the line.
    const QPointF at = pointAt(*m_hovered);
    const QStringList lines = trendTooltipLines(m_points[std::size_t(*m_hovered)]);
    const QFont tipFont = chartFont(font(), 11, true);
    const QFontMetricsF metrics(tipFont);
    double tipWidth = 0;
    for (const QString& text : lines)
        tipWidth = std::max(tipWidth, metrics.horizontalAdvance(text));
    const QSizeF tipSize(tipWidth + 16, metrics.lineSpacing() * lines.size() + 10);
    QRectF tip(QPointF(at.x() - tipSize.width() / 2, at.y() - tipSize.height() - 10), tipSize);
    // The inner maximum keeps the upper bound from falling below zero when the tooltip is wider
    // than the widget, as std::clamp requires ordered bounds.
    tip.moveLeft(std::clamp(tip.left(), 0.0, std::max(0.0, width() - tip.width())));
    // Near the top edge the tooltip is pushed down and may cover its point.
    tip.moveTop(std::max(0.0, tip.top()));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(0xFF0F172A));
    painter.drawRoundedRect(tip, 8, 8);
    painter.setFont(tipFont);
    painter.setPen(Qt::white);
    for (int i = 0; i < lines.size(); ++i)
        painter.drawText(QRectF(tip.left(), tip.top() + 5 + i * metrics.lineSpacing(), tip.width(), metrics.lineSpacing()),
                         Qt::AlignCenter, lines[i]);
}

}  // namespace trovel
