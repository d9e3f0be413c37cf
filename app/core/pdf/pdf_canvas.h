#pragma once

#include "core/pdf/pdf_fonts.h"
#include "core/pdf/pdf_geometry.h"

#include <QByteArray>
#include <QImage>

#include <memory>

namespace trovel::pdf {

// The one place that talks to libharu: pages, shapes, text and pictures, in top-down page
// coordinates. Blocks paint through it; the document owns it.
class PdfCanvas {
public:
    PdfCanvas();
    ~PdfCanvas();
    PdfCanvas(const PdfCanvas&) = delete;
    PdfCanvas& operator=(const PdfCanvas&) = delete;

    void addPage(float width, float height);

    void fillRect(const PdfRect& rect, float radius, PdfColor color);
    // The stroke lies inside the rectangle, as a border does.
    void strokeRect(const PdfRect& rect, float radius, const PdfStroke& stroke);
    void line(float x1, float y1, float x2, float y2, const PdfStroke& stroke);

    // Clips what follows to a (rounded) rectangle until the matching popClip.
    void pushClip(const PdfRect& rect, float radius);
    void popClip();

    // One run of WinAnsi text in one face; `baseline` is the y of the baseline.
    void text(float x, float baseline, const QByteArray& winAnsi, PdfFace face, float size, PdfColor color,
              float letterSpacing);

    // The picture drawn to fill `rect`; pixels beyond what the rectangle can show are dropped.
    void image(const QImage& picture, const PdfRect& rect);

    // The whole document as the bytes of a PDF file.
    QByteArray save();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace trovel::pdf
