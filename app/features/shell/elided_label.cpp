/*
 * Paints one line of text cut to the current width, working out the cut at each paint so that a
 * resize leaves nothing stale.
 */
#include "features/shell/elided_label.h"

#include <QPainter>

namespace trovel {

ElidedLabel::ElidedLabel(QString text, QColor color, const QFont& font, QWidget* parent)
    : PaintedText(parent), m_color(std::move(color))
{
    setFont(font);
    // Ignored lets the layout shrink the label below its text's width, which is what makes cutting
    // possible; Fixed keeps the height at one line.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setText(text);
    setToolTip(text);
}

QString ElidedLabel::shownText() const
{
    return fontMetrics().elidedText(text(), Qt::ElideRight, width());
}

QSize ElidedLabel::sizeHint() const
{
    return {fontMetrics().horizontalAdvance(text()), fontMetrics().height()};
}

QSize ElidedLabel::minimumSizeHint() const
{
    return {0, fontMetrics().height()};
}

void ElidedLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(m_color);
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, shownText());
}

}  // namespace trovel
