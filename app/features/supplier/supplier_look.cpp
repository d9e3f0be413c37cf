/*
 * Derives avatar colours, initials and the payable badge from a supplier's values. The functions
 * keep no state between calls, so the same supplier looks the same wherever it is drawn.
 */
#include "features/supplier/supplier_look.h"

#include "core/format/initials.h"
#include "core/format/number_format.h"
#include "core/theme/app_colors.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <array>

namespace trovel {

namespace {

// The position in this array is the index worked out below, so reordering, adding or removing
// pairs changes the colours of existing suppliers.
const std::array<GradientPair, 6> avatarPairs{{
    {QColor::fromRgba(0xFFD97706), QColor::fromRgba(0xFFF59E0B)},
    {QColor::fromRgba(0xFFEA580C), QColor::fromRgba(0xFFF97316)},
    {QColor::fromRgba(0xFF0D9488), QColor::fromRgba(0xFF14B8A6)},
    {QColor::fromRgba(0xFF4F46E5), QColor::fromRgba(0xFF6366F1)},
    {QColor::fromRgba(0xFF059669), QColor::fromRgba(0xFF10B981)},
    {QColor::fromRgba(0xFF0284C7), QColor::fromRgba(0xFF0EA5E9)},
}};

const QColor settledText = QColor::fromRgba(0xFF065F46);

}  // namespace

// For "AB" the sum is 65 + 66 = 131, and 131 % 6 = 5 picks the last pair.
int supplierAvatarGradientIndex(const QString& text) { return utf16Sum(text) % int(avatarPairs.size()); }

GradientPair supplierAvatarGradient(const QString& text) { return avatarPairs[std::size_t(supplierAvatarGradientIndex(text))]; }

QString supplierInitials(const QString& name)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList words = name.trimmed().split(blanks, Qt::SkipEmptyParts);
    if (words.isEmpty())
        return QStringLiteral("S");
    QString initials;
    // "green valley mills" gives "GV": the third word is ignored. toUpper can lengthen a letter,
    // as "ß" becomes "SS", so the result may exceed two characters.
    for (qsizetype i = 0; i < std::min<qsizetype>(words.size(), 2); ++i) {
        const QString& word = words[i];
        // A letter outside the basic plane is two code units; never split it.
        initials += word.left(word.at(0).isHighSurrogate() && word.size() > 1 ? 2 : 1).toUpper();
    }
    return initials;
}

BadgeLook payableBadge(const Decimal& payable)
{
    // Zero and negative balances both fall through to "Settled", so an overpaid supplier shows no
    // amount.
    if (payable > Decimal())
        return {money(payable) + QStringLiteral(" Payable"), AppColors::pendingLight, AppColors::pendingText};
    return {QStringLiteral("Settled"), AppColors::successLight, settledText};
}

}  // namespace trovel
