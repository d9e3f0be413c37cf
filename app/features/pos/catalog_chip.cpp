/*
 * Paints a rounded background and lets QLabel draw the text over it. The background colour is used
 * by paintEvent(), the text colour goes through the palette.
 */
#include "features/pos/catalog_chip.h"

#include <QPainter>

namespace trovel {

ChipLabel::ChipLabel(const QColor& background, const QColor& foreground, QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setContentsMargins(8, 2, 8, 2);
    setAlignment(Qt::AlignCenter);
    QFont small = font();
    small.setPixelSize(11);
    small.setWeight(QFont::DemiBold);
    setFont(small);
    setColors(background, foreground);
}

void ChipLabel::setColors(const QColor& background, const QColor& foreground)
{
    // Both colours start invalid, so the constructor's call gets past this check when given valid
    // ones.
    if (background == m_background && foreground == m_foreground)
        return;
    m_background = background;
    m_foreground = foreground;
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, foreground);
    setPalette(colours);
    update();
}

void ChipLabel::paintEvent(QPaintEvent* event)
{
    {
        // The inner block ends this painter before QLabel::paintEvent() opens its own, as a widget
        // can have only one active painter.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_background);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    }
    QLabel::paintEvent(event);
}

}  // namespace trovel
