/*
 * Fills a BoxDecoration from the options given, with the app's card defaults for the rest.
 */
#include "core/widgets/app_decorations.h"

#include "core/theme/app_colors.h"

namespace trovel {

namespace {

QColor mainTextWithAlpha(int alpha)
{
    QColor color = AppColors::mainText;
    color.setAlpha(alpha);
    return color;
}

}  // namespace

BoxDecoration AppDecorations::card(const CardOptions& options)
{
    BoxDecoration decoration;
    decoration.gradient = options.gradient;
    // With a gradient the colour stays unset, even if the caller gave one.
    if (!options.gradient)
        decoration.color = options.color.value_or(AppColors::surface);
    decoration.border = options.border.value_or(BorderSide{AppColors::border, 1});
    decoration.radius = 14;
    // An empty list is a value too: it gives a card without shadows, while none gives these two,
    // at alpha 10 and 5 of 255.
    decoration.shadows = options.shadows.value_or(QList<BoxShadow>{
        {mainTextWithAlpha(0x0A), QPointF(0, 4), 18},
        {mainTextWithAlpha(0x05), QPointF(0, 1), 6},
    });
    return decoration;
}

}  // namespace trovel
