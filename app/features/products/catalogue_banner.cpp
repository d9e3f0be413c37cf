/*
 * Builds a heading banner with an icon beside a title and a line of text, on a diagonal gradient.
 * The result is a plain QWidget owned by its parent, and its texts are fixed once built.
 */
#include "features/products/catalogue_banner.h"

#include "core/theme/app_colors.h"
#include "core/widgets/card_frame.h"
#include "core/widgets/icon_font.h"
#include "core/widgets/styled_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace trovel {

namespace {

// fromRgba reads alpha first: the leading FF makes the colour fully opaque.
const QColor deepTeal = QColor::fromRgba(0xFF0F766E);

}  // namespace

QWidget* catalogueBanner(const QString& icon, const QString& title, const QString& line, QWidget* parent)
{
    BoxDecoration look;
    look.gradient = diagonalGradient(AppColors::primary, deepTeal);
    // No border is drawn, so the gradient reaches the edge of the rounded card.
    look.border.width = 0;
    look.radius = 14;
    auto* banner = new CardFrame(parent, look);

    auto* image = new QLabel(banner);
    image->setPixmap(IconFont::icon(icon, AppColors::onPrimary, 32).pixmap(32, 32));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(styledLabel(title, 17, QFont::Bold, AppColors::onPrimary, banner));
    texts->addWidget(styledLabel(line, 13, QFont::Normal, AppColors::onPrimary, banner));

    auto* layout = new QHBoxLayout(banner);
    layout->setContentsMargins(18, 14, 18, 14);
    layout->setSpacing(14);
    layout->addWidget(image);
    // The texts take the spare width, and the icon stays at its own.
    layout->addLayout(texts, 1);
    return banner;
}

}  // namespace trovel
