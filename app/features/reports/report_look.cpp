/*
 * Chooses the colours, icons and row width that the report pages share. The choices depend on the
 * arguments and the fixed palettes, so a name or tender looks the same after a reload. Avatar
 * pairs are picked by a number derived from the name, tenders by their code, and variances by
 * their sign.
 */
#include "features/reports/report_look.h"

#include "core/format/initials.h"
#include "core/theme/app_colors.h"

#include <QAbstractItemView>

#include <array>

namespace trovel {

namespace {

const AvatarGradient skyToCyan{QColor::fromRgba(0xFF0284C7), QColor::fromRgba(0xFF06B6D4)};
const AvatarGradient tealToGreen{AppColors::primary, QColor::fromRgba(0xFF16A34A)};
const AvatarGradient indigoToBlue{AppColors::secondary, AppColors::gradientBlue};
const AvatarGradient amberToOrange{AppColors::pending, QColor::fromRgba(0xFFEA580C)};
const AvatarGradient violetToPurple{QColor::fromRgba(0xFF7C3AED), QColor::fromRgba(0xFF9333EA)};

const QColor tenderSkyBlue = QColor::fromRgba(0xFF0284C7);
const QColor varianceOrange = QColor::fromRgba(0xFFEA580C);

AvatarGradient pickGradient(const std::array<AvatarGradient, 5>& palette, const QString& name)
{
    // For "AB" the sum is 65 + 66 = 131 and 131 % 5 = 1, the second pair: teal to green for stock,
    // sky to cyan for balances.
    return palette[static_cast<std::size_t>(utf16Sum(name) % 5)];
}

}  // namespace

AvatarGradient stockAvatarGradient(const QString& name)
{
    // The order is part of the result: moving an entry recolours the names that fall on the moved
    // positions.
    static const std::array<AvatarGradient, 5> palette{skyToCyan, tealToGreen, indigoToBlue, amberToOrange,
                                                       violetToPurple};
    return pickGradient(palette, name);
}

AvatarGradient balanceAvatarGradient(const QString& name)
{
    static const std::array<AvatarGradient, 5> palette{indigoToBlue, skyToCyan, tealToGreen, violetToPurple,
                                                       amberToOrange};
    return pickGradient(palette, name);
}

QColor reportTenderColor(const QString& method)
{
    // Upper-casing first lets "cash" and "Cash" match the same branch.
    const QString code = method.toUpper();
    if (code == QLatin1String("CASH"))
        return AppColors::primary;
    if (code == QLatin1String("CREDIT"))
        return AppColors::secondary;
    return tenderSkyBlue;
}

QString reportTenderIcon(const QString& method)
{
    const QString code = method.toUpper();
    if (code == QLatin1String("CASH"))
        return QStringLiteral("payments");
    if (code == QLatin1String("CREDIT"))
        return QStringLiteral("credit_score");
    return QStringLiteral("credit_card");
}

QColor cashVarianceColor(const Decimal& variance)
{
    // Zero is handled first, so the sign test below only separates a shortage such as -0.01 from a
    // surplus such as 0.01.
    if (variance.isZero())
        return AppColors::success;
    return variance.sign() < 0 ? AppColors::error : varianceOrange;
}

int cardRowWidth(const QStyleOptionViewItem& option)
{
    // The cast gives null when the option has no widget or the widget is not an item view; the
    // option's own rectangle then sets the width.
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    return view ? view->viewport()->width() : option.rect.width();
}

}  // namespace trovel
