/*
 * Fixes the gradient's two colours, primary to deep teal, so that callers supply only the icon and
 * texts.
 */
#include "shared/catalogue/catalogue_banner.h"

#include "core/theme/app_colors.h"
#include "core/widgets/gradient_banner.h"

namespace trovel {

namespace {

const QColor deepTeal = QColor::fromRgba(0xFF0F766E);

}  // namespace

QWidget* catalogueBanner(const QString& icon, const QString& title, const QString& line, QWidget* parent)
{
    return gradientBanner(icon, title, line, AppColors::primary, deepTeal, parent);
}

}  // namespace trovel
