/*
 * Paints a decoration into a cached pixmap and copies that on each repaint, redrawing it only
 * after a change of decoration, size or screen scale.
 */
#include "core/widgets/card_frame.h"

#include <QPainter>

namespace trovel {

CardFrame::CardFrame(QWidget* parent, BoxDecoration decoration) : QFrame(parent)
{
    setDecoration(std::move(decoration));
}

void CardFrame::setDecoration(BoxDecoration decoration)
{
    m_decoration = std::move(decoration);
    setContentsMargins(shadowMargins(m_decoration));
    // A null pixmap forces a redraw even when the size stays the same.
    m_painted = QPixmap();
    update();
}

void CardFrame::paintEvent(QPaintEvent*)
{
    const qreal scale = devicePixelRatioF();
    // A 200 by 100 frame at scale 2 needs a 400 by 200 pixmap.
    if (m_painted.isNull() || m_painted.size() != size() * scale) {
        m_painted = QPixmap(size() * scale);
        m_painted.setDevicePixelRatio(scale);
        m_painted.fill(Qt::transparent);
        QPainter painter(&m_painted);
        paintBoxDecoration(painter, boxRect(), m_decoration);
    }
    QPainter(this).drawPixmap(0, 0, m_painted);
}

}  // namespace trovel
