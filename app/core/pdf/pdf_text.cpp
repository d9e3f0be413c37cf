/*
 * Encodes spans into one byte string with a style and an advance per byte, then breaks, measures
 * and paints it by byte index. The three arrays run in parallel and must grow together. heightFor,
 * linesFor and paint all take their lines from layout, which keeps the result for the last width,
 * so measured and painted breaks agree. When a line limit is set, layout ends by cutting the
 * surplus and making room for the ellipsis.
 */
#include "core/pdf/pdf_text.h"

#include "core/pdf/pdf_canvas.h"

#include <algorithm>

namespace trovel::pdf {

namespace {

constexpr float kLineSpacing = 1.2f;
constexpr char kEllipsis = '\x85';  // "…" in WinAnsi

}  // namespace

PdfText::PdfText(std::vector<PdfSpan> spans, PdfAlign align) : m_align(align)
{
    float size = 0;
    for (const PdfSpan& span : spans) {
        const QByteArray encoded = toWinAnsi(span.text);
        const int index = static_cast<int>(m_styles.size());
        m_styles.push_back(span.style);
        for (const char byte : encoded) {
            const auto code = static_cast<unsigned char>(byte);
            m_bytes.append(byte);
            m_style.push_back(index);
            // A line feed keeps its place in the arrays but takes no width.
            m_advance.push_back(code == '\n' ? 0.0f
                                             : glyphAdvance(span.style.face, code) * span.style.size / 1000.0f
                                                   + span.style.letterSpacing);
        }
        // The largest span sets one line height for the whole block, so lines in smaller type are
        // spaced the same.
        size = std::max(size, span.style.size);
    }
    m_lineHeight = size * kLineSpacing;
    const float ascent = fontAscent(PdfFace::Regular) * size / 1000.0f;
    const float descent = fontDescent(PdfFace::Regular) * size / 1000.0f;
    // Centres the ascent-to-descent band in the line. At size 10 with ascent 700 and descent -200
    // the line is 12 high and the band 9, so the baseline lies at 1.5 + 7 = 8.5.
    m_baseline = (m_lineHeight - (ascent - descent)) / 2 + ascent;
}

void PdfText::setMaxLines(int lines)
{
    m_maxLines = std::max(0, lines);
    // The cached lines depend on the limit, so the next layout must run even at the same width.
    m_laidOutWidth = -1;
}

// The returned reference points at the cache; a call with another width overwrites it.
const std::vector<PdfText::Line>& PdfText::layout(float width)
{
    if (width == m_laidOutWidth)
        return m_lines;
    m_laidOutWidth = width;
    m_lines.clear();
    const int count = static_cast<int>(m_bytes.size());
    // The slack absorbs float rounding, so text given exactly its own width does not wrap.
    const float limit = width + kFitTolerance;
    int at = 0;
    bool paragraphStart = true;
    // Running to count inclusive gives empty text one empty line, and text ending in a line feed a
    // last empty one.
    while (at <= count) {
        if (!paragraphStart) {
            while (at < count && m_bytes[at] == ' ')
                ++at;  // a soft break swallows the spaces it broke at
            if (at == count)
                break;
            // The line was already broken here, so this feed is used up without adding an empty
            // line.
            if (m_bytes[at] == '\n') {
                ++at;
                paragraphStart = true;
                continue;
            }
        }
        const int begin = at;
        float used = 0;
        int lastSpace = -1;
        int end = -1;
        int next = -1;
        while (at < count && m_bytes[at] != '\n') {
            const float advance = m_advance[static_cast<std::size_t>(at)];
            // The first byte of a line is taken even if too wide, so every pass moves on, even at
            // width zero.
            if (used + advance > limit && at > begin) {
                if (m_bytes[at] == ' ') {
                    end = at;
                    next = at;
                } else if (lastSpace > begin) {
                    // Goes back to the last space. At 5 points a byte and a limit of 22, "aaa bb"
                    // overflows at index 4 (20 + 5), so the line ends at 3 and the next begins at
                    // 4. A space opening the line does not count, as breaking there would leave
                    // the line empty.
                    end = lastSpace;
                    next = lastSpace;
                } else {
                    end = at;  // one word wider than the line: break inside it
                    next = at;
                }
                break;
            }
            if (m_bytes[at] == ' ')
                lastSpace = at;
            used += advance;
            ++at;
        }
        paragraphStart = end < 0;
        if (end < 0) {
            end = at;
            next = at + 1;  // past the line feed, or past the end
        }
        int trimmed = end;
        // Trailing spaces are left out of the width, so centred and right-aligned lines sit by
        // their visible text.
        while (trimmed > begin && m_bytes[trimmed - 1] == ' ')
            --trimmed;
        float lineWidth = 0;
        for (int i = begin; i < trimmed; ++i)
            lineWidth += m_advance[static_cast<std::size_t>(i)];
        m_lines.push_back({begin, trimmed, lineWidth});
        at = next;
    }
    cutAfterMaxLines(limit);
    return m_lines;
}

const PdfTextStyle& PdfText::markStyle(const Line& line) const
{
    // The mark takes the look of the text it follows. A cut line has text after it, so its
    // first byte exists even when the line itself is empty.
    const int at = line.end > line.begin ? line.end - 1 : line.begin;
    return m_styles[static_cast<std::size_t>(m_style[static_cast<std::size_t>(at)])];
}

void PdfText::cutAfterMaxLines(float limit)
{
    if (m_maxLines == 0 || static_cast<int>(m_lines.size()) <= m_maxLines)
        return;
    m_lines.resize(static_cast<std::size_t>(m_maxLines));
    Line& last = m_lines.back();
    const PdfTextStyle& look = markStyle(last);
    const float mark = glyphAdvance(look.face, static_cast<unsigned char>(kEllipsis)) * look.size / 1000.0f
                       + look.letterSpacing;
    // Drops bytes until the mark fits and no space stands before it: a width of 50 with a mark of
    // 10 and a limit of 55 loses one 5-point byte. If nothing is left, the mark stands alone, even
    // when wider than the limit.
    while (last.end > last.begin
           && (last.width + mark > limit || m_bytes[last.end - 1] == ' ')) {
        --last.end;
        last.width -= m_advance[static_cast<std::size_t>(last.end)];
    }
    // The width now includes the mark, so alignment places text and mark together.
    last.width += mark;
    last.cut = true;
}

// The widest stretch between line feeds, computed once since the bytes never change. The line
// limit plays no part, and trailing spaces count here.
float PdfText::naturalWidth()
{
    if (m_natural < 0) {
        m_natural = 0;
        float line = 0;
        for (int i = 0; i < m_bytes.size(); ++i) {
            if (m_bytes[i] == '\n') {
                line = 0;
                continue;
            }
            line += m_advance[static_cast<std::size_t>(i)];
            m_natural = std::max(m_natural, line);
        }
    }
    return m_natural;
}

float PdfText::heightFor(float width) { return static_cast<float>(layout(width).size()) * m_lineHeight; }

std::vector<QByteArray> PdfText::linesFor(float width)
{
    std::vector<QByteArray> out;
    for (const Line& line : layout(width)) {
        QByteArray shown = m_bytes.mid(line.begin, line.end - line.begin);
        if (line.cut)
            shown.append(kEllipsis);
        out.push_back(std::move(shown));
    }
    return out;
}

void PdfText::paint(PdfCanvas& canvas, const PdfRect& rect)
{
    float top = rect.y;
    for (const Line& line : layout(rect.width)) {
        float x = rect.x;
        if (m_align == PdfAlign::Center)
            x += (rect.width - line.width) / 2;
        else if (m_align == PdfAlign::End)
            x += rect.width - line.width;
        int runStart = line.begin;
        // Splits the line into runs of one span, each drawn in a single call. The advances summed
        // for a run place the next one, so they must match what the canvas draws.
        while (runStart < line.end) {
            const int style = m_style[static_cast<std::size_t>(runStart)];
            int runEnd = runStart;
            float runWidth = 0;
            while (runEnd < line.end && m_style[static_cast<std::size_t>(runEnd)] == style) {
                runWidth += m_advance[static_cast<std::size_t>(runEnd)];
                ++runEnd;
            }
            const PdfTextStyle& look = m_styles[static_cast<std::size_t>(style)];
            canvas.text(x, top + m_baseline, m_bytes.mid(runStart, runEnd - runStart), look.face, look.size,
                        look.color, look.letterSpacing);
            x += runWidth;
            runStart = runEnd;
        }
        // The mark is not in m_bytes, so it is drawn separately where the last run ended.
        if (line.cut) {
            const PdfTextStyle& look = markStyle(line);
            canvas.text(x, top + m_baseline, QByteArray(1, kEllipsis), look.face, look.size, look.color,
                        look.letterSpacing);
        }
        top += m_lineHeight;
    }
}

}  // namespace trovel::pdf
