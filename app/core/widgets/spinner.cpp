/*
 * Shows a turning three-quarter arc. A timer advances the angle and asks for a repaint; the show
 * and hide events start and stop that timer, so a hidden spinner costs no ticks. The centred
 * variant places one spinner in a grid cell that fills its widget.
 */
#include "core/widgets/spinner.h"

#include <QGridLayout>
#include <QPainter>

namespace trovel {

Spinner::Spinner(int diameter, QColor color, QWidget* parent)
    : QWidget(parent), m_diameter(diameter), m_color(std::move(color))
{
    setObjectName(QStringLiteral("spinner"));
    setFixedSize(diameter, diameter);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_timer.setInterval(16);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // Six degrees per tick makes a full turn in 60 ticks, about 960 ms at the 16 ms interval.
        m_angle = (m_angle + 6) % 360;
        update();
    });
}

void Spinner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A diameter of 36 gives a stroke of 4; from 18 downwards it stays at 2.
    const qreal stroke = qMax(2.0, m_diameter / 9.0);
    painter.setPen(QPen(m_color, stroke, Qt::SolidLine, Qt::RoundCap));
    // The pen is centred on the path, so half a stroke of inset keeps the arc from being cut off
    // at the edges.
    const QRectF circle = QRectF(rect()).adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
    // Qt counts arcs in sixteenths of a degree, anticlockwise.
    painter.drawArc(circle, -m_angle * 16, 270 * 16);
}

void Spinner::showEvent(QShowEvent*)
{
    m_timer.start();
}

void Spinner::hideEvent(QHideEvent*)
{
    m_timer.stop();
}

CentredSpinner::CentredSpinner(QWidget* parent) : QWidget(parent)
{
    auto* grid = new QGridLayout(this);
    grid->addWidget(new Spinner(36, AppColors::primary, this), 0, 0, Qt::AlignCenter);
}

}  // namespace trovel
