#pragma once

#include "core/pdf/pdf_block.h"
#include "core/pdf/pdf_fonts.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace trovel::pdf {

struct PdfTextStyle {
    float size = 10;
    PdfFace face = PdfFace::Regular;
    PdfColor color = kPdfBlack;
    float letterSpacing = 0;
};

// A stretch of text in one style.
struct PdfSpan {
    QString text;
    PdfTextStyle style;
};

// Wrapping text of one or more spans. Lines break at spaces (a no-break space, U+00A0, prints as
// one and never breaks); a word wider than the whole line breaks between its characters. "\n"
// starts a new line. Lines are aligned within the width.
class PdfText : public PdfBlock {
public:
    PdfText(std::vector<PdfSpan> spans, PdfAlign align = PdfAlign::Start);

    // At most this many lines (0: no limit). Text beyond them is cut, and the last line kept
    // ends in "…", shortened until the mark fits.
    void setMaxLines(int lines);

    float naturalWidth() override;
    float heightFor(float width) override;
    void paint(PdfCanvas& canvas, const PdfRect& rect) override;

    // The lines as they break at the given width, for checks of the breaking itself.
    std::vector<QByteArray> linesFor(float width);

private:
    struct Line {
        int begin;
        int end;  // trailing spaces excluded
        float width;
        bool cut = false;  // ends in the ellipsis
    };
    const std::vector<Line>& layout(float width);
    void cutAfterMaxLines(float limit);
    const PdfTextStyle& markStyle(const Line& line) const;

    QByteArray m_bytes;               // every span's text, encoded
    std::vector<int> m_style;         // per byte: which span's style
    std::vector<float> m_advance;     // per byte, in points, letter spacing included
    std::vector<PdfTextStyle> m_styles;
    PdfAlign m_align;
    float m_lineHeight = 0;
    float m_baseline = 0;  // from the top of a line
    int m_maxLines = 0;
    float m_natural = -1;
    float m_laidOutWidth = -1;
    std::vector<Line> m_lines;
};

inline PdfBlockPtr text(const QString& content, PdfTextStyle style, PdfAlign align = PdfAlign::Start)
{
    return std::make_unique<PdfText>(std::vector<PdfSpan>{{content, style}}, align);
}

// Text of at most maxLines lines, cut with "…".
inline PdfBlockPtr textLines(const QString& content, PdfTextStyle style, int maxLines,
                             PdfAlign align = PdfAlign::Start)
{
    auto block = std::make_unique<PdfText>(std::vector<PdfSpan>{{content, style}}, align);
    block->setMaxLines(maxLines);
    return block;
}

}  // namespace trovel::pdf
