/*
 * Draws a product's picture from its name alone, as initials over a gradient. The widget hands its
 * decoration to the CardFrame base before its own body adds the label, so name and diameter settle
 * the look at construction.
 */
#include "features/products/product_avatar.h"

#include "core/format/initials.h"
#include "core/theme/app_colors.h"
#include "core/widgets/styled_label.h"

#include <QLabel>
#include <QVBoxLayout>

#include <array>
#include <utility>

namespace trovel {

namespace {

// Teal to green, indigo to blue, amber to orange, violet to purple, sky to cyan.
const std::array<std::pair<QColor, QColor>, 5> gradients{{
    {QColor::fromRgba(0xFF14B8A6), QColor::fromRgba(0xFF22C55E)},
    {QColor::fromRgba(0xFF6366F1), QColor::fromRgba(0xFF3B82F6)},
    {QColor::fromRgba(0xFFF59E0B), QColor::fromRgba(0xFFF97316)},
    {QColor::fromRgba(0xFF8B5CF6), QColor::fromRgba(0xFFA855F7)},
    {QColor::fromRgba(0xFF0EA5E9), QColor::fromRgba(0xFF06B6D4)},
}};

BoxDecoration avatarDecoration(const QString& name, int diameter)
{
    BoxDecoration decoration;
    decoration.gradient = avatarGradient(name);
    decoration.border.width = 0;
    // Half the side as corner radius turns the square fixed below into a circle: a diameter of 56
    // gives 28.
    decoration.radius = diameter / 2.0;
    return decoration;
}

}  // namespace

QString getInitials(const QString& name)
{
    return nameInitials(name, QLatin1Char('P'));
}

QLinearGradient avatarGradient(const QString& name)
{
    // The remainder keeps the index inside the table: "AB" sums to 65 + 66 = 131, and 131 % 5 = 1
    // picks the indigo pair.
    const auto& [from, to] = gradients[std::size_t(utf16Sum(name)) % gradients.size()];
    return diagonalGradient(from, to);
}

ProductAvatar::ProductAvatar(const QString& name, int diameter, QWidget* parent)
    : CardFrame(parent, avatarDecoration(name, diameter))
{
    // Integer arithmetic, so the text size rounds down: 56 * 2 / 5 is 22.
    QLabel* initials = styledLabel(getInitials(name), diameter * 2 / 5, QFont::Bold, AppColors::onPrimary, this);
    initials->setObjectName(QStringLiteral("product_avatar_initials"));
    initials->setWordWrap(false);
    initials->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(initials, 0, Qt::AlignCenter);
    setFixedSize(diameter, diameter);
}

}  // namespace trovel
