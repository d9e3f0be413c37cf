/*
 * Decodes the logo and wraps it in a fixed-size box, returning null at either failed step, so
 * callers must check the result.
 */
#include "core/pdf/pdf_logo_tile.h"

#include "core/images/logo_data_uri.h"
#include "core/pdf/pdf_image.h"

namespace trovel::pdf {

PdfBlockPtr pdfLogoTile(const std::optional<QString>& logoDataUri, float side, float inset)
{
    const std::optional<QByteArray> bytes = logoBytes(logoDataUri);
    if (!bytes)
        return nullptr;
    // The inset comes off both sides: a side of 40 with an inset of 4 leaves 32.
    auto picture = std::make_unique<PdfImage>(*bytes, side - 2 * inset, side - 2 * inset);
    if (picture->isNull())
        return nullptr;
    return box(PdfBoxStyle().fill(kPdfWhite).rounded(8).pad(PdfInsets::all(inset)).sized(side, side),
               std::move(picture));
}

}  // namespace trovel::pdf
