/*
 * Turns top-down drawing calls into libharu page operators, flipping y because PDF measures it
 * from the bottom of the page. The calls share one State with the document, the latest page, its
 * height and the fonts fetched so far. addPage must come before any drawing, and earlier pages
 * cannot be drawn on again. Shapes and text set their own colours and widths, so they do not
 * depend on what the previous call left behind.
 */
#include "core/pdf/pdf_canvas.h"

#include <QtGlobal>

#include <hpdf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace trovel::pdf {

namespace {

// Rounded corners are drawn with one cubic curve per quarter circle.
constexpr float kKappa = 0.5523f;

// Pixels per point kept for pictures: sharp on a 300 dpi printer, small in the file.
constexpr float kPixelsPerPoint = 4.0f;

void HPDF_STDCALL onError(HPDF_STATUS error, HPDF_STATUS detail, void* doc)
{
    qWarning("PDF writer error 0x%04X (%u)", static_cast<unsigned>(error), static_cast<unsigned>(detail));
    // libharu refuses every later call while an error is pending; one bad call must not blank
    // the rest of the document.
    if (doc)
        HPDF_ResetError(*static_cast<HPDF_Doc*>(doc));
}

}  // namespace

struct PdfCanvas::State {
    HPDF_Doc doc = nullptr;
    HPDF_Page page = nullptr;
    float pageHeight = 0;
    // One slot per face, indexed by the enum's value and null until that face is first used. The
    // document owns the fonts.
    std::array<HPDF_Font, 3> fonts{};

    // On a page 842 high, y = 100 from the top becomes 742 from the bottom.
    float pdfY(float y) const { return pageHeight - y; }

    HPDF_Font font(PdfFace face)
    {
        HPDF_Font& slot = fonts[static_cast<std::size_t>(face)];
        // The encoding has to match the WinAnsi bytes that text() passes on.
        if (!slot)
            slot = HPDF_GetFont(doc, fontName(face), "WinAnsiEncoding");
        return slot;
    }

    // Only builds the path; the caller must follow with a fill, stroke or clip. Starts on the
    // bottom edge and runs counter-clockwise, with y growing upwards from the rectangle's
    // lower-left corner.
    void roundedPath(const PdfRect& rect, float radius)
    {
        const float x = rect.x;
        const float y = pdfY(rect.bottom());
        const float w = rect.width;
        const float h = rect.height;
        // A radius over half the shorter side would make the straight edges run backwards. Radius
        // 20 on a 100 by 30 rectangle becomes 15, giving half-circle ends.
        const float r = std::max(0.0f, std::min({radius, w / 2, h / 2}));
        if (r <= 0) {
            HPDF_Page_Rectangle(page, x, y, w, h);
            return;
        }
        // Distance from an arc's end to its control point: 5.523 for a radius of 10.
        const float k = kKappa * r;
        HPDF_Page_MoveTo(page, x + r, y);
        HPDF_Page_LineTo(page, x + w - r, y);
        HPDF_Page_CurveTo(page, x + w - r + k, y, x + w, y + r - k, x + w, y + r);
        HPDF_Page_LineTo(page, x + w, y + h - r);
        HPDF_Page_CurveTo(page, x + w, y + h - r + k, x + w - r + k, y + h, x + w - r, y + h);
        HPDF_Page_LineTo(page, x + r, y + h);
        HPDF_Page_CurveTo(page, x + r - k, y + h, x, y + h - r + k, x, y + h - r);
        HPDF_Page_LineTo(page, x, y + r);
        HPDF_Page_CurveTo(page, x, y + r - k, x + r - k, y, x + r, y);
        HPDF_Page_ClosePath(page);
    }
};

PdfCanvas::PdfCanvas() : m_state(std::make_unique<State>())
{
    // The callback gets the address of the member, not the handle, because the handle does not
    // exist until HPDF_New returns.
    m_state->doc = HPDF_New(onError, &m_state->doc);
    HPDF_SetCompressionMode(m_state->doc, HPDF_COMP_ALL);
}

// Pages, fonts and images belong to the document and go with it.
PdfCanvas::~PdfCanvas() { HPDF_Free(m_state->doc); }

void PdfCanvas::addPage(float width, float height)
{
    m_state->page = HPDF_AddPage(m_state->doc);
    HPDF_Page_SetWidth(m_state->page, width);
    HPDF_Page_SetHeight(m_state->page, height);
    // pdfY depends on this, so it has to change together with the page.
    m_state->pageHeight = height;
}

void PdfCanvas::fillRect(const PdfRect& rect, float radius, PdfColor color)
{
    if (rect.width <= 0 || rect.height <= 0)
        return;
    HPDF_Page_SetRGBFill(m_state->page, color.red, color.green, color.blue);
    m_state->roundedPath(rect, radius);
    HPDF_Page_Fill(m_state->page);
}

void PdfCanvas::strokeRect(const PdfRect& rect, float radius, const PdfStroke& stroke)
{
    // PDF centres a stroke on its path, so the path moves in by half the width. A 2 point border
    // on a box 100 wide follows a path 98 wide, and a radius of 8 becomes 7 to keep the outer
    // curve at 8.
    const float half = stroke.width / 2;
    const PdfRect inner{rect.x + half, rect.y + half, rect.width - stroke.width, rect.height - stroke.width};
    if (stroke.width <= 0 || inner.width <= 0 || inner.height <= 0)
        return;
    HPDF_Page_SetLineWidth(m_state->page, stroke.width);
    HPDF_Page_SetRGBStroke(m_state->page, stroke.color.red, stroke.color.green, stroke.color.blue);
    m_state->roundedPath(inner, std::max(0.0f, radius - half));
    HPDF_Page_Stroke(m_state->page);
}

void PdfCanvas::line(float x1, float y1, float x2, float y2, const PdfStroke& stroke)
{
    // PDF draws a width of zero as the thinnest line the device can show, so it has to be skipped
    // to draw nothing.
    if (stroke.width <= 0)
        return;
    HPDF_Page_SetLineWidth(m_state->page, stroke.width);
    HPDF_Page_SetRGBStroke(m_state->page, stroke.color.red, stroke.color.green, stroke.color.blue);
    HPDF_Page_MoveTo(m_state->page, x1, m_state->pdfY(y1));
    HPDF_Page_LineTo(m_state->page, x2, m_state->pdfY(y2));
    HPDF_Page_Stroke(m_state->page);
}

void PdfCanvas::pushClip(const PdfRect& rect, float radius)
{
    // A PDF clip can only shrink, so the state is saved first and popClip restores it. EndPath
    // ends the path without painting it.
    HPDF_Page_GSave(m_state->page);
    m_state->roundedPath(rect, radius);
    HPDF_Page_Clip(m_state->page);
    HPDF_Page_EndPath(m_state->page);
}

void PdfCanvas::popClip() { HPDF_Page_GRestore(m_state->page); }

void PdfCanvas::text(float x, float baseline, const QByteArray& winAnsi, PdfFace face, float size, PdfColor color,
                     float letterSpacing)
{
    if (winAnsi.isEmpty())
        return;
    HPDF_Page page = m_state->page;
    HPDF_Page_BeginText(page);
    HPDF_Page_SetFontAndSize(page, m_state->font(face), size);
    // Font and letter spacing stay in force on the page, so both are set even when the spacing is
    // zero.
    HPDF_Page_SetCharSpace(page, letterSpacing);
    HPDF_Page_SetRGBFill(page, color.red, color.green, color.blue);
    HPDF_Page_TextOut(page, x, m_state->pdfY(baseline), winAnsi.constData());
    HPDF_Page_EndText(page);
}

void PdfCanvas::image(const QImage& picture, const PdfRect& rect)
{
    if (picture.isNull() || rect.width <= 0 || rect.height <= 0)
        return;
    // A 100 by 50 point rectangle keeps at most 400 by 200 pixels. Rounding up and the minimum of
    // 1 keep tiny rectangles from asking for an empty picture.
    const int maxWidth = std::max(1, static_cast<int>(std::ceil(rect.width * kPixelsPerPoint)));
    const int maxHeight = std::max(1, static_cast<int>(std::ceil(rect.height * kPixelsPerPoint)));
    QImage source = picture;
    // Smaller pictures are not enlarged. Keeping the ratio affects only the pixel count; drawing
    // still stretches the picture to the rectangle.
    if (source.width() > maxWidth || source.height() > maxHeight)
        source = source.scaled(maxWidth, maxHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // Must be asked before the conversion, after which the format has an alpha channel in every
    // case.
    const bool hasAlpha = source.hasAlphaChannel();
    source = source.convertToFormat(QImage::Format_RGBA8888);

    const auto width = static_cast<std::size_t>(source.width());
    const auto height = static_cast<std::size_t>(source.height());
    std::vector<HPDF_BYTE> rgb(width * height * 3);
    std::vector<HPDF_BYTE> alpha(hasAlpha ? width * height : 0);
    // PDF holds colour and opacity as separate images, so each four-byte pixel is split into three
    // colour bytes and, if needed, one mask byte.
    for (std::size_t row = 0; row < height; ++row) {
        const uchar* pixel = source.constScanLine(static_cast<int>(row));
        for (std::size_t column = 0; column < width; ++column, pixel += 4) {
            const std::size_t at = row * width + column;
            rgb[at * 3] = pixel[0];
            rgb[at * 3 + 1] = pixel[1];
            rgb[at * 3 + 2] = pixel[2];
            if (hasAlpha)
                alpha[at] = pixel[3];
        }
    }
    HPDF_Image image = HPDF_LoadRawImageFromMem(m_state->doc, rgb.data(), static_cast<HPDF_UINT>(width),
                                                static_cast<HPDF_UINT>(height), HPDF_CS_DEVICE_RGB, 8);
    if (!image)
        return;
    if (hasAlpha) {
        HPDF_Image mask = HPDF_LoadRawImageFromMem(m_state->doc, alpha.data(), static_cast<HPDF_UINT>(width),
                                                   static_cast<HPDF_UINT>(height), HPDF_CS_DEVICE_GRAY, 8);
        // Without a mask the picture is still drawn, but opaque.
        if (mask)
            HPDF_Image_AddSMask(image, mask);
    }
    // libharu places a picture by its lower-left corner, hence the rectangle's bottom.
    HPDF_Page_DrawImage(m_state->page, image, rect.x, m_state->pdfY(rect.bottom()), rect.width, rect.height);
}

QByteArray PdfCanvas::save()
{
    HPDF_Doc doc = m_state->doc;
    // An empty result tells the caller that saving failed.
    if (HPDF_SaveToStream(doc) != HPDF_OK)
        return {};
    QByteArray bytes(static_cast<qsizetype>(HPDF_GetStreamSize(doc)), Qt::Uninitialized);
    HPDF_UINT32 size = static_cast<HPDF_UINT32>(bytes.size());
    HPDF_ReadFromStream(doc, reinterpret_cast<HPDF_BYTE*>(bytes.data()), &size);
    // The read sets `size` to the bytes delivered; cutting to it drops any uninitialised tail.
    bytes.truncate(static_cast<qsizetype>(size));
    HPDF_ResetStream(doc);
    return bytes;
}

}  // namespace trovel::pdf
