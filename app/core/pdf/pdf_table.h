#pragma once

#include "core/pdf/pdf_block.h"

#include <optional>
#include <vector>

namespace trovel::pdf {

struct PdfTableStyle {
    std::vector<float> columnWeights;  // relative widths of the columns
    std::optional<PdfStroke> border;   // around the table, which is clipped to `radius`
    float radius = 0;
    std::optional<PdfColor> headingBackground;
    PdfInsets headingInsets;
    PdfInsets cellInsets;
    std::vector<PdfColor> rowBackgrounds;  // taken in turn, row by row
    std::optional<PdfStroke> rowRule;      // under each body row
};

// A heading row and body rows of cells. Heading cells are centred vertically, body cells sit at
// the top. On a page flow the table breaks between body rows and repeats its heading.
class PdfTable : public PdfBreakable {
public:
    PdfTable(PdfTableStyle style, std::vector<PdfBlockPtr> heading, std::vector<std::vector<PdfBlockPtr>> rows);

    float naturalWidth() override;
    float heightFor(float width) override;
    void paint(PdfCanvas& canvas, const PdfRect& rect) override;

    int pieceCount() const override { return static_cast<int>(m_rows.size()); }
    float partOverhead(float width) override;
    float pieceHeight(float width, int piece) override;
    void paintPart(PdfCanvas& canvas, const PdfRect& rect, int first, int last) override;

private:
    std::vector<float> columnWidths(float width) const;
    float borderWidth() const { return m_style.border ? m_style.border->width : 0; }
    float ruleWidth() const { return m_style.rowRule ? m_style.rowRule->width : 0; }
    float cellsHeight(std::vector<PdfBlockPtr>& cells, const std::vector<float>& widths, const PdfInsets& insets);
    void measure(float width);

    PdfTableStyle m_style;
    std::vector<PdfBlockPtr> m_heading;
    std::vector<std::vector<PdfBlockPtr>> m_rows;
    float m_measuredWidth = -1;
    float m_headingHeight = 0;
    std::vector<float> m_rowHeights;
};

}  // namespace trovel::pdf
