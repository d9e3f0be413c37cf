/*
 * Turns a customer's name into one of five gradients and a pair of initials, and paints both as a
 * fixed-size card. The palette index is the only link between name and colour, so the gradient and
 * the tinted shadow under it always come from the same pair.
 */
#include "features/customers/customer_avatar.h"

#include "core/format/initials.h"
#include "core/widgets/styled_label.h"

#include <QLabel>
#include <QVBoxLayout>

#include <array>

namespace trovel {

namespace {

struct GradientColours {
    QRgb from;
    QRgb to;
};

constexpr std::array<GradientColours, 5> kPalette{{{0xFF4F46E5, 0xFF2563EB},
                                                   {0xFF0284C7, 0xFF06B6D4},
                                                   {0xFF0D9488, 0xFF059669},
                                                   {0xFF7C3AED, 0xFF9333EA},
                                                   {0xFFF59E0B, 0xFFEA580C}}};

}  // namespace

// A sum of 137 leaves remainder 2 and picks the third pair. The callers cast the result to size_t,
// so the sum must not be negative.
int customerAvatarPaletteIndex(const QString& name) { return utf16Sum(name) % int(kPalette.size()); }

QLinearGradient customerAvatarGradient(const QString& name)
{
    const GradientColours& colours = kPalette[std::size_t(customerAvatarPaletteIndex(name))];
    return diagonalGradient(QColor::fromRgba(colours.from), QColor::fromRgba(colours.to));
}

QString customerInitials(const QString& name) { return nameInitials(name, u'C'); }

CustomerAvatar::CustomerAvatar(const QString& name, int size, QWidget* parent) : CardFrame(parent)
{
    const QColor first = QColor::fromRgba(kPalette[std::size_t(customerAvatarPaletteIndex(name))].from);
    QColor shadow = first;
    shadow.setAlphaF(0.25);
    BoxDecoration look;
    look.gradient = customerAvatarGradient(name);
    look.border.width = 0;
    look.radius = 12;
    look.shadows = {{shadow, QPointF(0, 3), 8}};
    setDecoration(look);
    setObjectName(QStringLiteral("customer_avatar"));
    const QMargins room = shadowMargins(look);
    // The widget grows by the shadow's room on each side, so size stays the side of the square
    // itself.
    setFixedSize(size + room.left() + room.right(), size + room.top() + room.bottom());
    const QString initials = customerInitials(name);
    // The letters scale with the square in whole pixels: size 46 gives 92 / 5 = 18.
    QLabel* letters = styledLabel(initials, size * 2 / 5, QFont::Bold, Qt::white, this);
    letters->setObjectName(QStringLiteral("customer_avatar_initials"));
    letters->setWordWrap(false);
    letters->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(letters);
    setAccessibleName(initials);
}

}  // namespace trovel
