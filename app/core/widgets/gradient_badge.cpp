/*
 * Makes a circular badge from a card frame by giving it a corner radius of half its side, then
 * centres a rendered icon in it. Everything scales from the diameter: at 72 the radius and the
 * icon are both 36.
 */
#include "core/widgets/gradient_badge.h"

#include "core/theme/app_colors.h"
#include "core/widgets/icon_font.h"

#include <QLabel>
#include <QVBoxLayout>

namespace trovel {

namespace {

BoxDecoration badgeDecoration(const QColor& from, const QColor& to, int diameter)
{
    BoxDecoration decoration;
    decoration.gradient = diagonalGradient(from, to);
    decoration.border.width = 0;
    // Dividing by 2.0 keeps the half for odd sizes, so 45 gives 22.5.
    decoration.radius = diameter / 2.0;
    return decoration;
}

}  // namespace

GradientBadge::GradientBadge(const QString& icon, const QColor& from, const QColor& to, int diameter,
                             QWidget* parent)
    : CardFrame(parent, badgeDecoration(from, to, diameter))
{
    const int iconSize = diameter / 2;
    auto* image = new QLabel(this);
    image->setObjectName(QStringLiteral("gradient_badge_icon"));
    image->setPixmap(IconFont::icon(icon, AppColors::onPrimary, iconSize).pixmap(iconSize, iconSize));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(image, 0, Qt::AlignCenter);
    // The circle holds only while width and height both equal the diameter, so layouts may not
    // stretch it.
    setFixedSize(diameter, diameter);
}

}  // namespace trovel
