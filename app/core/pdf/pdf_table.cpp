/*
 * Lays out a table from column weights and draws it whole or as a run of body rows. The sizing and
 * painting calls go through measure, which caches the heading and row heights for one width, so
 * they may come in any order. A page flow adds partOverhead to the pieceHeight of the rows it
 * takes, then passes that range to paintPart; paint is the same call over all rows. Missing cells
 * are filled at construction, so later code dereferences cells without checking.
 */
#include "core/pdf/pdf_table.h"

#include "core/pdf/pdf_canvas.h"

#include <algorithm>
#include <numeric>

namespace trovel::pdf {

PdfTable::PdfTable(PdfTableStyle style, std::vector<PdfBlockPtr> heading, std::vector<std::vector<PdfBlockPtr>> rows)
    : m_style(std::move(style)), m_heading(std::move(heading)), m_rows(std::move(rows))
{
    // The weights set the column count: shorter rows are padded and cells beyond it are discarded.
    const std::size_t columns = m_style.columnWeights.size();
    // Every row holds one cell per column, so painting never looks past a short row.
    m_heading.resize(columns);
    for (std::vector<PdfBlockPtr>& cells : m_rows)
        cells.resize(columns);
    for (PdfBlockPtr& cell : m_heading)
        if (!cell)
            cell = empty();
    for (std::vector<PdfBlockPtr>& cells : m_rows)
        for (PdfBlockPtr& cell : cells)
            if (!cell)
                cell = empty();
}

// Shares the width inside the border by weight: weights 1 and 3 in a width of 202 with a border of
// 1 split 200 into 50 and 150. Weights that sum to zero give columns of no width.
std::vector<float> PdfTable::columnWidths(float width) const
{
    const float total = std::accumulate(m_style.columnWeights.begin(), m_style.columnWeights.end(), 0.0f);
    const float inner = std::max(0.0f, width - 2 * borderWidth());
    std::vector<float> widths;
    for (const float weight : m_style.columnWeights)
        widths.push_back(total > 0 ? inner * weight / total : 0);
    return widths;
}

// The tallest cell decides the height of the row; each is measured at its column width less the
// insets, as paintPart does again.
float PdfTable::cellsHeight(std::vector<PdfBlockPtr>& cells, const std::vector<float>& widths,
                            const PdfInsets& insets)
{
    float tallest = 0;
    for (std::size_t i = 0; i < cells.size(); ++i)
        tallest = std::max(tallest, cells[i]->heightFor(std::max(0.0f, widths[i] - insets.horizontal())));
    return tallest + insets.vertical();
}

void PdfTable::measure(float width)
{
    // Only a new width triggers measuring, so cells must not change height once the table has been
    // measured. The initial -1 matches no real width.
    if (width == m_measuredWidth)
        return;
    m_measuredWidth = width;
    const std::vector<float> widths = columnWidths(width);
    m_headingHeight = cellsHeight(m_heading, widths, m_style.headingInsets);
    m_rowHeights.clear();
    // The rule is part of its row's height, so adding up rows needs no separate term for rules.
    for (std::vector<PdfBlockPtr>& cells : m_rows)
        m_rowHeights.push_back(cellsHeight(cells, widths, m_style.cellInsets) + ruleWidth());
}

float PdfTable::naturalWidth()
{
    // A table takes the width it is given; unconstrained, its headings decide.
    float total = 2 * borderWidth();
    for (const PdfBlockPtr& cell : m_heading)
        total += cell->naturalWidth() + m_style.headingInsets.horizontal();
    return total;
}

// What each part costs besides its rows: the repeated heading and the top and bottom border.
float PdfTable::partOverhead(float width)
{
    measure(width);
    return m_headingHeight + 2 * borderWidth();
}

float PdfTable::pieceHeight(float width, int piece)
{
    measure(width);
    return m_rowHeights[static_cast<std::size_t>(piece)];
}

float PdfTable::heightFor(float width)
{
    float height = partOverhead(width);
    for (int i = 0; i < pieceCount(); ++i)
        height += pieceHeight(width, i);
    return height;
}

void PdfTable::paint(PdfCanvas& canvas, const PdfRect& rect) { paintPart(canvas, rect, 0, pieceCount()); }

// Draws the heading and the rows from first up to, but not including, last. The frame height is
// computed from those rows, and rect.height is not used.
void PdfTable::paintPart(PdfCanvas& canvas, const PdfRect& rect, int first, int last)
{
    measure(rect.width);
    const std::vector<float> widths = columnWidths(rect.width);
    const float edge = borderWidth();
    float height = partOverhead(rect.width);
    for (int i = first; i < last; ++i)
        height += pieceHeight(rect.width, i);
    const PdfRect frame{rect.x, rect.y, rect.width, height};
    const float innerWidth = std::max(0.0f, rect.width - 2 * edge);

    // The clip rounds the corners of the square-cornered fills below.
    canvas.pushClip(frame, m_style.radius);
    auto paintCells = [&](std::vector<PdfBlockPtr>& cells, float top, float rowHeight, const PdfInsets& insets,
                          bool centred) {
        float x = rect.x + edge;
        for (std::size_t c = 0; c < cells.size(); ++c) {
            const float cellWidth = std::max(0.0f, widths[c] - insets.horizontal());
            const float cellHeight = cells[c]->heightFor(cellWidth);
            const float room = rowHeight - insets.vertical();
            const float y = top + insets.top + (centred ? (room - cellHeight) / 2 : 0);
            // A heading cell gets just its own height, shifted by half the spare room; a body cell
            // gets the full room of its row, even when its content is shorter.
            cells[c]->paint(canvas, {x + insets.left, y, cellWidth, centred ? cellHeight : room});
            x += widths[c];
        }
    };

    float y = rect.y + edge;
    // Starts at the outer edge and runs under the border, unlike the row fills, which stay inside
    // it.
    if (m_style.headingBackground)
        canvas.fillRect({rect.x, rect.y, rect.width, edge + m_headingHeight}, 0, *m_style.headingBackground);
    paintCells(m_heading, y, m_headingHeight, m_style.headingInsets, true);
    y += m_headingHeight;
    for (int i = first; i < last; ++i) {
        const float rowHeight = m_rowHeights[static_cast<std::size_t>(i)];
        if (!m_style.rowBackgrounds.empty()) {
            // The index counts from the table's first row, not the part's, so the colours carry on
            // across pages: with two colours, a part starting at row 3 starts with the second.
            const PdfColor background
                = m_style.rowBackgrounds[static_cast<std::size_t>(i) % m_style.rowBackgrounds.size()];
            canvas.fillRect({rect.x + edge, y, innerWidth, rowHeight}, 0, background);
        }
        paintCells(m_rows[static_cast<std::size_t>(i)], y, rowHeight - ruleWidth(), m_style.cellInsets, false);
        if (m_style.rowRule) {
            // A line is centred on its coordinate: in a row 20 high, a rule of 1 lies at 19.5 and
            // fills 19 to 20.
            const float ruleY = y + rowHeight - ruleWidth() / 2;
            canvas.line(rect.x + edge, ruleY, rect.x + edge + innerWidth, ruleY, *m_style.rowRule);
        }
        y += rowHeight;
    }
    canvas.popClip();
    // Stroked last and outside the clip, so no fill covers the border.
    if (m_style.border)
        canvas.strokeRect(frame, m_style.radius, *m_style.border);
}

}  // namespace trovel::pdf
