#pragma once

#include <QByteArray>
#include <QString>

namespace trovel::pdf {

// The standard Helvetica faces every PDF reader carries; nothing is embedded.
enum class PdfFace { Regular, Bold, Oblique };

// Text in the single-byte WinAnsi encoding the fonts are written with. A character the encoding
// has no glyph for (Tamil, emoji, the rupee sign) becomes "?", one per character, so such text
// stays visible as missing rather than breaking the document. Line feeds are kept, tabs become
// spaces, other control and invisible format characters are dropped.
QByteArray toWinAnsi(const QString& text);

// Advance of one encoded character in thousandths of the font size.
float glyphAdvance(PdfFace face, unsigned char code);

// Height above and depth below the baseline, in thousandths of the font size (depth negative).
float fontAscent(PdfFace face);
float fontDescent(PdfFace face);

// The PostScript name of the face, as libharu looks it up.
const char* fontName(PdfFace face);

}  // namespace trovel::pdf
