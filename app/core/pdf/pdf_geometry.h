#pragma once

#include "core/pdf/pdf_color.h"

namespace trovel::pdf {

// Lengths are in points. Layout works from the top-left corner of the page downwards; only the
// canvas turns that into the PDF's bottom-up coordinates.
struct PdfRect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    float right() const { return x + width; }
    float bottom() const { return y + height; }
};

struct PdfInsets {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;

    static constexpr PdfInsets all(float value) { return {value, value, value, value}; }
    static constexpr PdfInsets symmetric(float horizontal, float vertical)
    {
        return {horizontal, vertical, horizontal, vertical};
    }
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
};

enum class PdfAlign { Start, Center, End };

// A line drawn around or across a block.
struct PdfStroke {
    float width = 0;
    PdfColor color;
};

}  // namespace trovel::pdf
