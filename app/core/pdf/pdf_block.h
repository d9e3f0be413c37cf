#pragma once

#include "core/pdf/pdf_geometry.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace trovel::pdf {

// Sizes are sums of floats; a piece that fits exactly must not wrap or move on by rounding.
inline constexpr float kFitTolerance = 0.01f;

class PdfCanvas;

// A piece of layout. A block is measured before it is painted: its natural width (what it takes
// when nothing constrains it) and its height at a given width. `paint` gets a rectangle at least
// as tall as that height; content sits at its top, backgrounds fill it all.
class PdfBlock {
public:
    virtual ~PdfBlock() = default;
    virtual float naturalWidth() = 0;
    virtual float heightFor(float width) = 0;
    virtual void paint(PdfCanvas& canvas, const PdfRect& rect) = 0;
};

using PdfBlockPtr = std::unique_ptr<PdfBlock>;

// A block a page flow may break between its pieces (a table between its rows) when it is taller
// than a page. Each part repeats the frame and whatever heads every part.
class PdfBreakable : public PdfBlock {
public:
    virtual int pieceCount() const = 0;
    // Height of a part before its pieces: frame and repeated heading.
    virtual float partOverhead(float width) = 0;
    virtual float pieceHeight(float width, int piece) = 0;
    // Paints a part holding the pieces from `first` up to, not including, `last`.
    virtual void paintPart(PdfCanvas& canvas, const PdfRect& rect, int first, int last) = 0;
};

template <class... Blocks>
std::vector<PdfBlockPtr> blocks(Blocks&&... items)
{
    std::vector<PdfBlockPtr> list;
    list.reserve(sizeof...(items));
    (list.push_back(std::forward<Blocks>(items)), ...);
    return list;
}

// A box around one block: background, border, corner radius and insets, optionally a fixed size.
struct PdfBoxStyle {
    std::optional<PdfColor> background;
    std::optional<PdfStroke> border;
    float radius = 0;
    PdfInsets insets;
    std::optional<float> width;
    std::optional<float> height;

    PdfBoxStyle& fill(PdfColor colour) { background = colour; return *this; }
    PdfBoxStyle& stroke(float lineWidth, PdfColor colour) { border = PdfStroke{lineWidth, colour}; return *this; }
    PdfBoxStyle& rounded(float cornerRadius) { radius = cornerRadius; return *this; }
    PdfBoxStyle& pad(PdfInsets padding) { insets = padding; return *this; }
    PdfBoxStyle& sized(float boxWidth, float boxHeight) { width = boxWidth; height = boxHeight; return *this; }
    PdfBoxStyle& tall(float boxHeight) { height = boxHeight; return *this; }
};

class PdfBox : public PdfBlock {
public:
    PdfBox(PdfBoxStyle style, PdfBlockPtr child);
    float naturalWidth() override;
    float heightFor(float width) override;
    void paint(PdfCanvas& canvas, const PdfRect& rect) override;

private:
    PdfBoxStyle m_style;
    PdfBlockPtr m_child;
};

// Blank space of a fixed size.
class PdfSpacer : public PdfBlock {
public:
    PdfSpacer(float width, float height) : m_width(width), m_height(height) {}
    float naturalWidth() override { return m_width; }
    float heightFor(float) override { return m_height; }
    void paint(PdfCanvas&, const PdfRect&) override {}

private:
    float m_width;
    float m_height;
};

// A horizontal line across the full width; as tall as it is thick.
class PdfRule : public PdfBlock {
public:
    explicit PdfRule(PdfStroke stroke) : m_stroke(stroke) {}
    float naturalWidth() override { return 0; }
    float heightFor(float) override { return m_stroke.width; }
    void paint(PdfCanvas& canvas, const PdfRect& rect) override;

private:
    PdfStroke m_stroke;
};

// Takes the full width, holds its child at the child's natural width at the start, centre or end.
class PdfAligned : public PdfBlock {
public:
    PdfAligned(PdfAlign align, PdfBlockPtr child) : m_align(align), m_child(std::move(child)) {}
    float naturalWidth() override { return m_child->naturalWidth(); }
    float heightFor(float width) override;
    void paint(PdfCanvas& canvas, const PdfRect& rect) override;

private:
    PdfAlign m_align;
    PdfBlockPtr m_child;
};

// Blocks stacked top to bottom, each as wide as the column.
class PdfColumn : public PdfBlock {
public:
    explicit PdfColumn(std::vector<PdfBlockPtr> children);
    float naturalWidth() override;
    float heightFor(float width) override;
    void paint(PdfCanvas& canvas, const PdfRect& rect) override;

private:
    std::vector<PdfBlockPtr> m_children;
};

// How a child of a row takes its width: fixed points, its natural width (at most what is left
// after the fixed children), or a share of what is left after both.
struct PdfWidth {
    enum class Kind { Fixed, Natural, Flex };
    Kind kind = Kind::Natural;
    float value = 0;
};

struct PdfRowItem {
    PdfWidth width;
    PdfBlockPtr block;
};

inline PdfRowItem fixed(float width, PdfBlockPtr block) { return {{PdfWidth::Kind::Fixed, width}, std::move(block)}; }
inline PdfRowItem natural(PdfBlockPtr block) { return {{PdfWidth::Kind::Natural, 0}, std::move(block)}; }
inline PdfRowItem flex(float weight, PdfBlockPtr block)
{
    return {{PdfWidth::Kind::Flex, weight}, std::move(block)};
}

template <class... Items>
std::vector<PdfRowItem> items(Items&&... entries)
{
    std::vector<PdfRowItem> list;
    list.reserve(sizeof...(entries));
    (list.push_back(std::forward<Items>(entries)), ...);
    return list;
}

enum class PdfCrossAlign { Start, Center, End, Stretch };

// Blocks side by side with a gap between them; a row is as tall as its tallest child.
class PdfRow : public PdfBlock {
public:
    PdfRow(std::vector<PdfRowItem> children, float gap = 0, PdfCrossAlign cross = PdfCrossAlign::Start);
    float naturalWidth() override;
    float heightFor(float width) override;
    void paint(PdfCanvas& canvas, const PdfRect& rect) override;

private:
    std::vector<float> widthsFor(float width);

    std::vector<PdfRowItem> m_children;
    float m_gap;
    PdfCrossAlign m_cross;
};

// Blocks at their natural widths placed left to right, starting a new run when one does not fit.
class PdfWrap : public PdfBlock {
public:
    PdfWrap(std::vector<PdfBlockPtr> children, float spacing, float runSpacing);
    float naturalWidth() override;
    float heightFor(float width) override;
    void paint(PdfCanvas& canvas, const PdfRect& rect) override;

private:
    struct Placed {
        PdfBlock* block;
        float x;
        float y;
        float width;
    };
    std::vector<Placed> place(float width, float* height);

    std::vector<PdfBlockPtr> m_children;
    float m_spacing;
    float m_runSpacing;
};

// Shorthands that keep a layout readable.
inline PdfBlockPtr box(PdfBoxStyle style, PdfBlockPtr child)
{
    return std::make_unique<PdfBox>(std::move(style), std::move(child));
}
inline PdfBlockPtr gap(float height) { return std::make_unique<PdfSpacer>(0.0f, height); }
inline PdfBlockPtr empty() { return std::make_unique<PdfSpacer>(0.0f, 0.0f); }
inline PdfBlockPtr rule(PdfStroke stroke) { return std::make_unique<PdfRule>(stroke); }
inline PdfBlockPtr aligned(PdfAlign align, PdfBlockPtr child)
{
    return std::make_unique<PdfAligned>(align, std::move(child));
}
inline PdfBlockPtr column(std::vector<PdfBlockPtr> children)
{
    return std::make_unique<PdfColumn>(std::move(children));
}
inline PdfBlockPtr row(std::vector<PdfRowItem> children, float gap = 0, PdfCrossAlign cross = PdfCrossAlign::Start)
{
    return std::make_unique<PdfRow>(std::move(children), gap, cross);
}
inline PdfBlockPtr wrap(std::vector<PdfBlockPtr> children, float spacing, float runSpacing)
{
    return std::make_unique<PdfWrap>(std::move(children), spacing, runSpacing);
}

}  // namespace trovel::pdf
