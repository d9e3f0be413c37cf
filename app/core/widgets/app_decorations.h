#pragma once

#include "core/widgets/box_decoration.h"

namespace trovel {

// The named values of the card decoration; each one left out takes the card's default.
struct CardOptions {
    std::optional<BorderSide> border;
    std::optional<QColor> color;
    std::optional<QLinearGradient> gradient;
    std::optional<QList<BoxShadow>> shadows;
};

class AppDecorations {
public:
    // A white card with a 1-pixel 0xFFE2E8F0 border, corner radius 14 and two soft shadows.
    // A gradient replaces the colour.
    static BoxDecoration card(const CardOptions& options = {});
};

}  // namespace trovel
