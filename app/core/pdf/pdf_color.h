#pragma once

#include <cstdint>

namespace trovel::pdf {

// An sRGB colour with components from 0 to 1, as the PDF operators take them.
struct PdfColor {
    float red = 0;
    float green = 0;
    float blue = 0;

    // 0xRRGGBB, the way the documents' colours are written down.
    static constexpr PdfColor hex(std::uint32_t rgb)
    {
        return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
                static_cast<float>(rgb & 0xFF) / 255.0f};
    }

    friend constexpr bool operator==(const PdfColor&, const PdfColor&) = default;
};

inline constexpr PdfColor kPdfWhite = PdfColor::hex(0xFFFFFF);
inline constexpr PdfColor kPdfBlack = PdfColor::hex(0x000000);

}  // namespace trovel::pdf
