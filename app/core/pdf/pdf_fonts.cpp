/*
 * Turns text into single WinAnsi bytes and tells how wide and tall those bytes print in each face.
 * toWinAnsi composes the string and passes it, one code point at a time, through encodeOne, which
 * picks a byte or drops the character. The metric functions read one shared table, filled from
 * libharu on the first query. Encoder and table have to use the same encoding, because a byte made
 * here is the index into the advances.
 */
#include "core/pdf/pdf_fonts.h"

#include <QList>

#include <hpdf.h>

#include <array>

namespace trovel::pdf {

namespace {

constexpr const char* kEncoding = "WinAnsiEncoding";

// WinAnsi differs from Latin-1 only from 0x80 to 0x9F.
constexpr std::array<char16_t, 32> kHighCodes = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char encodeOne(char32_t code, bool& keep)
{
    keep = true;
    if (code == '\n')
        return '\n';
    if (code == '\t')
        return ' ';
    if (code >= 0x20 && code < 0x7F)
        return static_cast<char>(code);
    // This range is tested before the categories below, so a soft hyphen (U+00AD) keeps its byte
    // although Unicode counts it as a format character.
    if (code >= 0xA0 && code <= 0xFF)
        return static_cast<char>(code);
    // The index is the offset from 0x80: "…" (U+2026) sits at index 5 and becomes 0x85. Zero marks
    // an unassigned code, and skipping it keeps U+0000 from matching such a slot.
    for (std::size_t i = 0; i < kHighCodes.size(); ++i) {
        if (kHighCodes[i] != 0 && kHighCodes[i] == code)
            return static_cast<char>(0x80 + i);
    }
    const QChar::Category category = QChar::category(code);
    if (code < 0x20 || (code >= 0x7F && code < 0xA0) || category == QChar::Other_Format
        || category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
        || category == QChar::Mark_Enclosing) {
        // Controls, joiners, variation selectors and marks that sit on a replaced character.
        keep = false;
        return 0;
    }
    return '?';
}

struct FaceMetrics {
    std::array<float, 256> advance{};
    float ascent = 0;
    float descent = 0;
};

// The base-14 metrics never change, so they are read from libharu once per process.
struct AllMetrics {
    std::array<FaceMetrics, 3> faces;

    AllMetrics()
    {
        // The document serves only to load fonts and is freed once the numbers are copied out. A
        // face that fails to load keeps zero metrics.
        HPDF_Doc doc = HPDF_New(nullptr, nullptr);
        for (int f = 0; f < 3; ++f) {
            FaceMetrics& metrics = faces[static_cast<std::size_t>(f)];
            HPDF_Font font = HPDF_GetFont(doc, fontName(static_cast<PdfFace>(f)), kEncoding);
            if (!font)
                continue;
            for (int code = 32; code < 256; ++code) {
                const HPDF_BYTE byte = static_cast<HPDF_BYTE>(code);
                metrics.advance[static_cast<std::size_t>(code)]
                    = static_cast<float>(HPDF_Font_TextWidth(font, &byte, 1).width);
            }
            metrics.ascent = static_cast<float>(HPDF_Font_GetAscent(font));
            metrics.descent = static_cast<float>(HPDF_Font_GetDescent(font));
        }
        HPDF_Free(doc);
    }
};

const FaceMetrics& metricsOf(PdfFace face)
{
    // Built on first use; C++ guarantees a single initialisation even when threads race here.
    static const AllMetrics all;
    return all.faces[static_cast<std::size_t>(face)];
}

}  // namespace

QByteArray toWinAnsi(const QString& text)
{
    // Composing first turns "e" plus a combining acute into U+00E9, which has a byte; left apart,
    // the accent would be dropped.
    const QString composed = text.normalized(QString::NormalizationForm_C);
    QByteArray out;
    out.reserve(composed.size());
    // Whole code points, not UTF-16 units, so an emoji stored as a surrogate pair gives one "?"
    // and not two.
    for (const char32_t code : composed.toUcs4()) {
        bool keep = true;
        const char byte = encodeOne(code, keep);
        if (keep)
            out.append(byte);
    }
    return out;
}

float glyphAdvance(PdfFace face, unsigned char code) { return metricsOf(face).advance[code]; }

float fontAscent(PdfFace face) { return metricsOf(face).ascent; }

float fontDescent(PdfFace face) { return metricsOf(face).descent; }

const char* fontName(PdfFace face)
{
    switch (face) {
    case PdfFace::Bold:
        return "Helvetica-Bold";
    case PdfFace::Oblique:
        return "Helvetica-Oblique";
    case PdfFace::Regular:
        break;
    }
    return "Helvetica";
}

}  // namespace trovel::pdf
