/*
 * Decodes the picture once at construction and reports the size it was given as its layout size,
 * whatever the pixel dimensions are.
 */
#include "core/pdf/pdf_image.h"

#include "core/pdf/pdf_canvas.h"

#include <algorithm>

namespace trovel::pdf {

PdfImage::PdfImage(const QByteArray& bytes, float width, float height)
    : m_picture(QImage::fromData(bytes)), m_width(width), m_height(height)
{
}

void PdfImage::paint(PdfCanvas& canvas, const PdfRect& rect)
{
    if (m_picture.isNull() || m_picture.width() <= 0 || m_picture.height() <= 0)
        return;
    const float pixelWidth = static_cast<float>(m_picture.width());
    const float pixelHeight = static_cast<float>(m_picture.height());
    // The smaller ratio keeps the proportions: 200 by 100 pixels in a 50 by 50 rectangle scale by
    // 0.25 to 50 by 25, leaving 12.5 above and below.
    const float scale = std::min(rect.width / pixelWidth, rect.height / pixelHeight);
    const float width = pixelWidth * scale;
    const float height = pixelHeight * scale;
    canvas.image(m_picture, {rect.x + (rect.width - width) / 2, rect.y + (rect.height - height) / 2, width, height});
}

}  // namespace trovel::pdf
