/*
 * Draws a pill-shaped ground and an optional icon, then lets QLabel draw the text over them. The
 * icon is kept as a pixmap already in its colour, so each change of icon or colour goes through
 * drawIcon. The left contents margin is what keeps the text clear of the icon.
 */
#include "core/widgets/chip_label.h"

#include "core/widgets/icon_font.h"

#include <QPainter>

namespace trovel {

namespace {
constexpr int chipInset = 8;
constexpr int chipIconSize = 13;
constexpr int chipIconGap = 4;
}  // namespace

ChipLabel::ChipLabel(const QColor& background, const QColor& foreground, QWidget* parent) : QLabel(parent)
{
    // Server text (a code, a name) shows as written, never as markup.
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setContentsMargins(chipInset, 2, chipInset, 2);
    setAlignment(Qt::AlignCenter);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    QFont small = font();
    small.setPixelSize(11);
    small.setWeight(QFont::DemiBold);
    setFont(small);
    setColors(background, foreground);
}

ChipLabel::ChipLabel(const QString& text, const QColor& background, const QColor& foreground, const QString& icon,
                     QWidget* parent)
    : ChipLabel(background, foreground, parent)
{
    setText(text);
    setIcon(icon);
}

void ChipLabel::setColors(const QColor& background, const QColor& foreground)
{
    // A card refilled with the same colours skips the palette change, the icon and the repaint.
    if (background == m_background && foreground == m_foreground)
        return;
    m_background = background;
    m_foreground = foreground;
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, foreground);
    setPalette(colours);
    drawIcon();
    update();
}

void ChipLabel::setIconColor(const QColor& color)
{
    // An invalid colour makes the icon follow the text's colour again.
    m_iconColor = color;
    drawIcon();
    update();
}

void ChipLabel::setIcon(const QString& icon)
{
    m_icon = icon;
    // The icon takes room at the start, inside the rounded ground.
    const int start = icon.isEmpty() ? chipInset : chipInset + chipIconSize + chipIconGap;
    setContentsMargins(start, 2, chipInset, 2);
    drawIcon();
}

void ChipLabel::drawIcon()
{
    m_iconPixmap = m_icon.isEmpty()
                       ? QPixmap()
                       : IconFont::icon(m_icon, iconColor(), chipIconSize).pixmap(chipIconSize, chipIconSize);
}

void ChipLabel::paintEvent(QPaintEvent* event)
{
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_background);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        // Half the height as radius gives fully round ends: a chip 20 high has a box of 19 and a
        // radius of 9.5.
        painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
        if (!m_iconPixmap.isNull())
            painter.drawPixmap(chipInset, (height() - chipIconSize) / 2, m_iconPixmap);
    }
    QLabel::paintEvent(event);
}

}  // namespace trovel
