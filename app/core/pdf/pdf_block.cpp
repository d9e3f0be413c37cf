/*
 * Measures and paints nested blocks: a parent asks its children for widths and heights, then hands
 * each a rectangle to paint in. Measurements are not kept, so heightFor and paint repeat the same
 * arithmetic and have to agree; PdfRow and PdfWrap ensure this by sharing widthsFor and place.
 * Column, row and wrap drop null children in their constructors, which lets their later loops
 * dereference without a test.
 */
#include "core/pdf/pdf_block.h"

#include "core/pdf/pdf_canvas.h"

#include <algorithm>

namespace trovel::pdf {

namespace {

template <class T>
void dropEmpty(std::vector<T>& list, auto blockOf)
{
    std::erase_if(list, [&](const T& entry) { return blockOf(entry) == nullptr; });
}

// With 100 points of room, Start gives 0, Center 50 and End 100.
float offsetFor(PdfAlign align, float room)
{
    switch (align) {
    case PdfAlign::Center:
        return room / 2;
    case PdfAlign::End:
        return room;
    case PdfAlign::Start:
        break;
    }
    return 0;
}

}  // namespace

PdfBox::PdfBox(PdfBoxStyle style, PdfBlockPtr child) : m_style(std::move(style)), m_child(std::move(child))
{
    // A null child becomes a zero-size spacer, so a box without content can still show its
    // background and the other methods need no null test.
    if (!m_child)
        m_child = empty();
}

float PdfBox::naturalWidth()
{
    // A fixed width already includes the insets; a natural one has them added around the child.
    if (m_style.width)
        return *m_style.width;
    return m_child->naturalWidth() + m_style.insets.horizontal();
}

float PdfBox::heightFor(float width)
{
    if (m_style.height)
        return *m_style.height;
    // Has to match the inner width in paint. Offered 200 with a fixed width of 120 and insets of
    // 10 on both sides, the child is measured at 100.
    const float inner = std::max(0.0f, (m_style.width ? std::min(*m_style.width, width) : width)
                                           - m_style.insets.horizontal());
    return m_child->heightFor(inner) + m_style.insets.vertical();
}

void PdfBox::paint(PdfCanvas& canvas, const PdfRect& rect)
{
    // Without a fixed height the box fills the rectangle it is given, which is how a stretched row
    // gets backgrounds of equal height.
    PdfRect outer = rect;
    if (m_style.width)
        outer.width = std::min(*m_style.width, rect.width);
    if (m_style.height)
        outer.height = *m_style.height;
    if (m_style.background)
        canvas.fillRect(outer, m_style.radius, *m_style.background);
    const PdfInsets& in = m_style.insets;
    const PdfRect inner{outer.x + in.left, outer.y + in.top, std::max(0.0f, outer.width - in.horizontal()),
                        std::max(0.0f, outer.height - in.vertical())};
    m_child->paint(canvas, inner);
    // The border comes after the child, so content reaching the edge does not cover it.
    if (m_style.border)
        canvas.strokeRect(outer, m_style.radius, *m_style.border);
}

void PdfRule::paint(PdfCanvas& canvas, const PdfRect& rect)
{
    // A stroke is centred on its path; half the thickness down, it covers exactly the height that
    // heightFor reports.
    const float y = rect.y + m_stroke.width / 2;
    canvas.line(rect.x, y, rect.right(), y, m_stroke);
}

float PdfAligned::heightFor(float width) { return m_child->heightFor(std::min(m_child->naturalWidth(), width)); }

void PdfAligned::paint(PdfCanvas& canvas, const PdfRect& rect)
{
    // The same width as in heightFor, since a child may be taller when narrower. The child keeps
    // its own height even if the rectangle is taller.
    const float width = std::min(m_child->naturalWidth(), rect.width);
    const float height = m_child->heightFor(width);
    m_child->paint(canvas, {rect.x + offsetFor(m_align, rect.width - width), rect.y, width, height});
}

PdfColumn::PdfColumn(std::vector<PdfBlockPtr> children) : m_children(std::move(children))
{
    dropEmpty(m_children, [](const PdfBlockPtr& block) { return block.get(); });
}

float PdfColumn::naturalWidth()
{
    float widest = 0;
    for (const PdfBlockPtr& child : m_children)
        widest = std::max(widest, child->naturalWidth());
    return widest;
}

float PdfColumn::heightFor(float width)
{
    float height = 0;
    for (const PdfBlockPtr& child : m_children)
        height += child->heightFor(width);
    return height;
}

void PdfColumn::paint(PdfCanvas& canvas, const PdfRect& rect)
{
    float y = rect.y;
    for (const PdfBlockPtr& child : m_children) {
        // Measured at the width it is painted at; height left over in the rectangle stays blank
        // below the last child.
        const float height = child->heightFor(rect.width);
        child->paint(canvas, {rect.x, y, rect.width, height});
        y += height;
    }
}

PdfRow::PdfRow(std::vector<PdfRowItem> children, float gap, PdfCrossAlign cross)
    : m_children(std::move(children)), m_gap(gap), m_cross(cross)
{
    dropEmpty(m_children, [](const PdfRowItem& item) { return item.block.get(); });
}

// Shares out the width in three passes: fixed, natural, flex. For 300 points, a gap of 10 and
// children fixed 50, natural 70, flex 1 and flex 2, the gaps leave 270, then 220, then 150, and
// the flex children get 50 and 100.
std::vector<float> PdfRow::widthsFor(float width)
{
    std::vector<float> widths(m_children.size(), 0.0f);
    // The max keeps the unsigned subtraction from wrapping round when the row has no children.
    float left = width - m_gap * static_cast<float>(std::max<std::size_t>(m_children.size(), 1) - 1);
    float weights = 0;
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        const PdfWidth& spec = m_children[i].width;
        if (spec.kind == PdfWidth::Kind::Fixed) {
            widths[i] = spec.value;
            left -= spec.value;
        } else if (spec.kind == PdfWidth::Kind::Flex) {
            weights += spec.value;
        }
    }
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        if (m_children[i].width.kind == PdfWidth::Kind::Natural) {
            // Natural children are served in order, so later ones may be squeezed to zero. Fixed
            // widths can push `left` below zero, and std::clamp needs an upper bound no lower than
            // its lower one.
            widths[i] = std::clamp(m_children[i].block->naturalWidth(), 0.0f, std::max(0.0f, left));
            left -= widths[i];
        }
    }
    left = std::max(0.0f, left);
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        // The weight test avoids dividing by zero; with no positive total, flex children keep the
        // width 0 they started with.
        if (m_children[i].width.kind == PdfWidth::Kind::Flex && weights > 0)
            widths[i] = left * m_children[i].width.value / weights;
    }
    return widths;
}

float PdfRow::naturalWidth()
{
    float total = m_gap * static_cast<float>(std::max<std::size_t>(m_children.size(), 1) - 1);
    // A flex value is a weight, not a length, so a flex child counts with its natural width here.
    for (const PdfRowItem& item : m_children)
        total += item.width.kind == PdfWidth::Kind::Fixed ? item.width.value : item.block->naturalWidth();
    return total;
}

float PdfRow::heightFor(float width)
{
    const std::vector<float> widths = widthsFor(width);
    float height = 0;
    for (std::size_t i = 0; i < m_children.size(); ++i)
        height = std::max(height, m_children[i].block->heightFor(widths[i]));
    return height;
}

void PdfRow::paint(PdfCanvas& canvas, const PdfRect& rect)
{
    const std::vector<float> widths = widthsFor(rect.width);
    float x = rect.x;
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        PdfBlock& child = *m_children[i].block;
        const float own = child.heightFor(widths[i]);
        float y = rect.y;
        float height = own;
        // For a child of 20 in a row of 60, Center moves it down 20, End moves it down 40, and
        // Stretch leaves it at the top with a height of 60.
        switch (m_cross) {
        case PdfCrossAlign::Center:
            y += (rect.height - own) / 2;
            break;
        case PdfCrossAlign::End:
            y += rect.height - own;
            break;
        case PdfCrossAlign::Stretch:
            height = rect.height;
            break;
        case PdfCrossAlign::Start:
            break;
        }
        child.paint(canvas, {x, y, widths[i], height});
        x += widths[i] + m_gap;
    }
}

PdfWrap::PdfWrap(std::vector<PdfBlockPtr> children, float spacing, float runSpacing)
    : m_children(std::move(children)), m_spacing(spacing), m_runSpacing(runSpacing)
{
    dropEmpty(m_children, [](const PdfBlockPtr& block) { return block.get(); });
}

// Computes positions relative to the wrap's own corner. With width 100, spacing 10 and children of
// 40, 50 and 30, the first two sit at 0 and 50 and fill the run exactly; the third would start at
// 110, so it opens a new run. The returned entries borrow their blocks from m_children.
std::vector<PdfWrap::Placed> PdfWrap::place(float width, float* height)
{
    std::vector<Placed> placed;
    float x = 0;
    float y = 0;
    float runHeight = 0;
    for (const PdfBlockPtr& child : m_children) {
        const float childWidth = std::min(child->naturalWidth(), width);
        // The x test keeps a run's first child from opening another run; the small allowance stops
        // rounding from wrapping an exact fit.
        if (x > 0 && x + childWidth > width + 0.01f) {
            y += runHeight + m_runSpacing;
            x = 0;
            runHeight = 0;
        }
        placed.push_back({child.get(), x, y, childWidth});
        runHeight = std::max(runHeight, child->heightFor(childWidth));
        x += childWidth + m_spacing;
    }
    *height = placed.empty() ? 0 : y + runHeight;
    return placed;
}

float PdfWrap::naturalWidth()
{
    // The width of a single run holding all children.
    float total = 0;
    for (const PdfBlockPtr& child : m_children)
        total += child->naturalWidth();
    return total + m_spacing * static_cast<float>(std::max<std::size_t>(m_children.size(), 1) - 1);
}

float PdfWrap::heightFor(float width)
{
    float height = 0;
    place(width, &height);
    return height;
}

void PdfWrap::paint(PdfCanvas& canvas, const PdfRect& rect)
{
    float height = 0;
    // Placing again at the painted width repeats the positions heightFor measured; the total
    // height is not needed here.
    for (const Placed& entry : place(rect.width, &height))
        entry.block->paint(canvas, {rect.x + entry.x, rect.y + entry.y, entry.width,
                                    entry.block->heightFor(entry.width)});
}

}  // namespace trovel::pdf
