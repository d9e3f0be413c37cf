/*
 * Paints an optional rounded background and a glyph over it. The fixed tile size is set once,
 * while the icon is built anew from the stored values on each paint.
 */
#include "core/widgets/icon_tile.h"

#include "core/widgets/icon_font.h"

#include <QPainter>

namespace trovel {

IconTile::IconTile(QString icon, QColor iconColor, int iconSize, int tileSize, QColor tileColor, qreal radius,
                   QWidget* parent)
    : QWidget(parent)
    , m_icon(std::move(icon))
    , m_iconColor(std::move(iconColor))
    , m_iconSize(iconSize)
    , m_tileColor(std::move(tileColor))
    , m_radius(radius)
{
    setFixedSize(tileSize, tileSize);
}

void IconTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A fully transparent colour skips the background.
    if (m_tileColor.alpha() > 0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_tileColor);
        painter.drawRoundedRect(rect(), m_radius, m_radius);
    }
    // Half the leftover space goes on each side: a 24 px glyph in a 40 px tile starts at 8.
    const QRect glyph(QPoint((width() - m_iconSize) / 2, (height() - m_iconSize) / 2), QSize(m_iconSize, m_iconSize));
    IconFont::icon(m_icon, m_iconColor, m_iconSize).paint(&painter, glyph);
}

}  // namespace trovel
