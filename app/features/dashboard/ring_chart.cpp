/*
 * Draws a ring whose sections share the full circle in proportion to their sizes, with negative
 * sizes counted as zero. setSections stores the sections, publishes their non-empty labels for
 * accessibility and asks for a repaint; paintEvent works out all angles anew from the stored sizes
 * and the fixed radii.
 */
#include "features/dashboard/ring_chart.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace trovel {

namespace {

constexpr double sectionGap = 2;

}  // namespace

RingChart::RingChart(int thickness, int hole, QWidget* parent) : QWidget(parent), m_thickness(thickness), m_hole(hole)
{
    const int side = 2 * (thickness + hole);
    setFixedSize(side, side);
}

void RingChart::setSections(std::vector<RingSection> sections)
{
    m_sections = std::move(sections);
    QStringList labels;
    for (const RingSection& section : m_sections) {
        if (!section.label.isEmpty())
            labels << section.label;
    }
    setAccessibleDescription(labels.join(QLatin1Char('\n')));
    update();
}

void RingChart::paintEvent(QPaintEvent*)
{
    double total = 0;
    for (const RingSection& section : m_sections)
        total += std::max(0.0, section.size);
    // With nothing to share out the widget stays blank, which also keeps the division by total
    // below from dividing by zero.
    if (total <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    const double outer = m_hole + m_thickness;
    const double middle = m_hole + m_thickness / 2.0;
    const QRectF outerBox(centre.x() - outer, centre.y() - outer, 2 * outer, 2 * outer);
    const QRectF innerBox(centre.x() - m_hole, centre.y() - m_hole, 2.0 * m_hole, 2.0 * m_hole);
    const bool gaps = m_sections.size() > 1;
    // The gap as an angle at the sections' middle, in degrees.
    const double gapDegrees = gaps ? sectionGap / middle * 180 / std::numbers::pi : 0;

    QFont labelFont = font();
    labelFont.setPixelSize(11);
    labelFont.setBold(true);
    painter.setFont(labelFont);
    double start = 90;  // from the top, clockwise
    for (const RingSection& section : m_sections) {
        // Sizes 3 and 1 give 270 and 90 degrees: the first runs clockwise from the top to the
        // left, the second from there back to the top.
        const double sweep = 360 * std::max(0.0, section.size) / total;
        const double drawn = std::max(0.0, sweep - gapDegrees);
        // Each section gives up half a gap at both ends. One narrower than the gap has no angle
        // left to draw.
        const double from = start - gapDegrees / 2;
        QPainterPath path;
        // Only a lone section reaches the full circle. Two ellipses are used because the path's
        // default odd-even filling leaves the inner one empty.
        if (drawn >= 360 - 1e-9) {
            path.addEllipse(outerBox);
            path.addEllipse(innerBox);
        } else {
            path.arcMoveTo(outerBox, from);
            path.arcTo(outerBox, from, -drawn);
            // Runs back along the hole in the opposite direction; arcTo adds the straight edge
            // that joins the two arcs.
            path.arcTo(innerBox, from - drawn, drawn);
            path.closeSubpath();
        }
        painter.fillPath(path, section.colour);
        if (!section.label.isEmpty()) {
            // The label sits at the middle of the whole sweep. The sine is subtracted below
            // because angles grow anticlockwise while y grows downwards.
            const double angle = (start - sweep / 2) * std::numbers::pi / 180;
            const QPointF at(centre.x() + middle * std::cos(angle), centre.y() - middle * std::sin(angle));
            painter.setPen(Qt::white);
            painter.drawText(QRectF(at.x() - 24, at.y() - 9, 48, 18), Qt::AlignCenter, section.label);
        }
        start -= sweep;
    }
}

}  // namespace trovel
