#pragma once

#include "core/pdf/pdf_block.h"

#include <QByteArray>
#include <QImage>

namespace trovel::pdf {

// A picture from the bytes of an image file (PNG, JPEG or another format Qt reads), scaled to fit
// the rectangle it is given and centred in it. Bytes that are no readable image give a picture
// that paints nothing.
class PdfImage : public PdfBlock {
public:
    PdfImage(const QByteArray& bytes, float width, float height);

    bool isNull() const { return m_picture.isNull(); }

    float naturalWidth() override { return m_width; }
    float heightFor(float) override { return m_height; }
    void paint(PdfCanvas& canvas, const PdfRect& rect) override;

private:
    QImage m_picture;
    float m_width;
    float m_height;
};

}  // namespace trovel::pdf
