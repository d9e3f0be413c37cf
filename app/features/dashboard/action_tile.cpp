/*
 * Paints a dashboard tile by hand on top of a push button, which still supplies clicks, the
 * pressed state and focus. paintEvent and the shown-text getters wrap their texts through
 * tileLines with the same fonts and textArea, so the getters report what is drawn. A change of
 * subtitle or compactness goes through describe, which renews the accessible texts, and then
 * update, which schedules the repaint.
 */
#include "features/dashboard/action_tile.h"

#include "core/theme/app_colors.h"
#include "core/widgets/button_text.h"
#include "core/widgets/choose_keys.h"
#include "core/widgets/icon_font.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

namespace trovel {

namespace {

constexpr int tilePadding = 14;
constexpr int badgeSize = 40;
constexpr qreal tileRadius = 16;

QFont tileTitleFont(const QFont& base)
{
    QFont font = base;
    font.setPixelSize(14);
    font.setWeight(QFont::Bold);
    return font;
}

QFont tileSubtitleFont(const QFont& base)
{
    QFont font = base;
    font.setPixelSize(11);
    return font;
}

// The text wrapped onto at most `lines` lines of `width`, the last cut with an ellipsis.
QStringList tileLines(const QString& text, const QFont& font, qreal width, int lines)
{
    const QFontMetricsF metrics(font);
    QStringList shown;
    QString rest = text;
    while (!rest.isEmpty() && shown.size() < lines) {
        // The last permitted line takes all the remaining text and is elided if too wide; a rest
        // that already fits ends the loop early, unchanged.
        if (shown.size() == lines - 1 || metrics.horizontalAdvance(rest) <= width) {
            shown << metrics.elidedText(rest, Qt::ElideRight, width);
            break;
        }
        // The layout is used for a single line, only to learn where the text breaks at this width.
        QTextLayout layout(rest, font);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(width);
        layout.endLayout();
        // At least one character is taken each round, so the rest shrinks even when the width is
        // too small for any text.
        const int length = qMax(1, line.textLength());
        shown << rest.left(length).trimmed();
        rest = rest.mid(length).trimmed();
    }
    return shown;
}

}  // namespace

ActionTile::ActionTile(const QString& title, const QString& subtitle, const QString& icon, const QColor& from,
                       const QColor& to, QWidget* parent)
    : QPushButton(literalButtonText(title), parent), m_title(title), m_subtitle(subtitle), m_icon(icon), m_from(from),
      m_to(to)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(80, 80);
    chooseWithKeys(this, [this] { click(); });
    describe();
}

void ActionTile::setSubtitle(const QString& subtitle)
{
    m_subtitle = subtitle;
    describe();
    update();
}

void ActionTile::setCompact(bool compact)
{
    // Calls that change nothing stop here, so a grid that reports the same columns again causes no
    // repaint.
    if (m_compact == compact)
        return;
    m_compact = compact;
    describe();
    update();
}

void ActionTile::describe()
{
    setAccessibleName(m_title);
    // A compact tile paints no subtitle, so it offers none to assistive tools either.
    setAccessibleDescription(m_compact ? QString() : m_subtitle);
}

QRectF ActionTile::textArea() const
{
    // The text starts 14 + 40 + 10 = 64 pixels down, below the badge. A tile of 160 by 136 leaves
    // 132 by 58 for it.
    return QRectF(rect()).adjusted(tilePadding, tilePadding + badgeSize + 10, -tilePadding, -tilePadding);
}

QString ActionTile::shownTitle() const
{
    return tileLines(m_title, tileTitleFont(font()), textArea().width(), 2).join(QLatin1Char('\n'));
}

QString ActionTile::shownSubtitle() const
{
    if (m_compact)
        return {};
    // An empty subtitle gives no lines at all, and value(0) then returns an empty string where an
    // index would be out of range.
    return tileLines(m_subtitle, tileSubtitleFont(font()), textArea().width(), 1).value(0);
}

void ActionTile::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QPushButton::enterEvent(event);
}

void ActionTile::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QPushButton::leaveEvent(event);
}

void ActionTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the one-pixel border wholly inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor ground = Qt::white;
    // Pressed is tested before hovered, as a tile pressed with the mouse is usually both.
    if (isDown())
        ground = AppColors::chipGrey;
    else if (m_hovered)
        ground = QColor::fromRgba(0xFFF8FAFC);
    painter.setPen(QPen(AppColors::border, 1));
    painter.setBrush(ground);
    painter.drawRoundedRect(box, tileRadius, tileRadius);

    const QRectF badge(tilePadding, tilePadding, badgeSize, badgeSize);
    // The shadow is the badge's first colour at a quarter of its opacity, 3 pixels lower, and is
    // drawn first so the badge covers it.
    QColor shadow = m_from;
    shadow.setAlphaF(0.25);
    painter.setPen(Qt::NoPen);
    painter.setBrush(shadow);
    painter.drawRoundedRect(badge.translated(0, 3), 12, 12);
    QLinearGradient gradient(badge.topLeft(), badge.bottomRight());
    gradient.setColorAt(0, m_from);
    gradient.setColorAt(1, m_to);
    painter.setBrush(gradient);
    painter.drawRoundedRect(badge, 12, 12);
    IconFont::icon(m_icon, Qt::white, 22).paint(&painter, badge.toAlignedRect());

    const QRectF area = textArea();
    const QFont titleFont = tileTitleFont(font());
    painter.setFont(titleFont);
    painter.setPen(AppColors::mainText);
    const QStringList titleLines = tileLines(m_title, titleFont, area.width(), 2);
    const qreal titleLine = QFontMetricsF(titleFont).lineSpacing();
    qreal y = area.top();
    for (const QString& line : titleLines) {
        painter.drawText(QRectF(area.left(), y, area.width(), titleLine), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += titleLine;
    }
    if (!m_compact) {
        const QFont subtitleFont = tileSubtitleFont(font());
        painter.setFont(subtitleFont);
        painter.setPen(AppColors::secondaryText);
        // y has moved past the title's lines, so the subtitle sits 2 pixels under a title of one
        // line or two.
        painter.drawText(QRectF(area.left(), y + 2, area.width(), QFontMetricsF(subtitleFont).lineSpacing()),
                         Qt::AlignLeft | Qt::AlignVCenter, shownSubtitle());
    }
    // Drawn last, so the ring lies over the tile's ground and border.
    if (hasFocus())
        paintFocusRing(painter, box, tileRadius);
}

}  // namespace trovel
