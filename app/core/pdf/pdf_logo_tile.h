#pragma once

#include "core/pdf/pdf_block.h"

#include <QString>

#include <optional>

namespace trovel::pdf {

// The shop's logo on a white rounded tile `side` points square, the picture `inset` in from each
// edge; none when the shop has no logo or its data does not read as an image.
PdfBlockPtr pdfLogoTile(const std::optional<QString>& logoDataUri, float side, float inset);

}  // namespace trovel::pdf
