/*
 * Shortens text to the widget's width and paints it on one line or several. Wrapping and cutting
 * both happen in linesAt(), which painting, height calculation and shownText() share, so what is
 * measured is what is drawn. Nothing is cached: the lines are worked out again on each call from
 * the current text, font and width.
 */
#include "core/widgets/elided_label.h"

#include "core/widgets/plain_tool_tip.h"

#include <QPainter>
#include <QTextLayout>

#include <algorithm>

namespace trovel {

ElidedLabel::ElidedLabel(QString text, QColor color, const QFont& font, QWidget* parent)
    : PaintedText(parent), m_color(std::move(color))
{
    setFont(font);
    // Ignored lets a layout make the label narrower than its text; with a policy that honours the
    // size hint, a long text could widen the whole row.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setText(text);
}

void ElidedLabel::setText(const QString& text)
{
    PaintedText::setText(text);
    setToolTip(plainToolTip(text));
}

void ElidedLabel::setMaximumLines(int lines)
{
    // Zero and negative counts become 1. Above one line the height depends on the width, so the
    // vertical policy may no longer be Fixed.
    m_maximumLines = std::max(1, lines);
    setSizePolicy(QSizePolicy::Ignored, m_maximumLines > 1 ? QSizePolicy::Preferred : QSizePolicy::Fixed);
    updateGeometry();
    update();
}

QStringList ElidedLabel::linesAt(int width) const
{
    const QFontMetrics metrics = fontMetrics();
    if (m_maximumLines == 1)
        return {metrics.elidedText(text(), Qt::ElideRight, width)};

    // Wrapped at word boundaries (or anywhere in a word too long for a line); the rest of the
    // text from the last allowed line on is cut into that line.
    const QString flowing = text().simplified();
    QTextLayout layout(flowing, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // With a maximum of 3, this holds once two lines are collected: the third takes all the
        // remaining text, not just its own wrapped part, so that elidedText() can see whether
        // anything is left over. A remainder that fits comes back without an ellipsis.
        if (lines.size() + 1 == m_maximumLines) {
            lines.append(metrics.elidedText(flowing.mid(line.textStart()), Qt::ElideRight, width));
            break;
        }
        lines.append(flowing.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

QString ElidedLabel::shownText() const
{
    return linesAt(width()).join(QLatin1Char('\n'));
}

QSize ElidedLabel::sizeHint() const
{
    const int naturalWidth = fontMetrics().horizontalAdvance(text());
    // The hint is the width of the unwrapped text, and the height that follows from that width.
    return {naturalWidth, m_maximumLines == 1 ? fontMetrics().height() : heightForWidth(naturalWidth)};
}

QSize ElidedLabel::minimumSizeHint() const
{
    return {0, fontMetrics().height()};
}

bool ElidedLabel::hasHeightForWidth() const
{
    return m_maximumLines > 1;
}

int ElidedLabel::heightForWidth(int width) const
{
    const qsizetype lines = std::max<qsizetype>(1, linesAt(width).size());
    // Line spacing applies only between lines. With a height of 16 and a spacing of 19, three
    // lines take 2 * 19 + 16 = 54.
    return int(lines - 1) * fontMetrics().lineSpacing() + fontMetrics().height();
}

void ElidedLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(m_color);
    if (m_maximumLines == 1) {
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, shownText());
        return;
    }
    const QFontMetrics metrics = fontMetrics();
    const QStringList lines = linesAt(width());
    // drawText() at a point expects the baseline, hence the ascent added to each line's top.
    for (qsizetype i = 0; i < lines.size(); ++i)
        painter.drawText(0, int(i) * metrics.lineSpacing() + metrics.ascent(), lines[i]);
}

}  // namespace trovel
