/*
 * Draws an account's badge: staffInitial() picks the letter, and staffBadge() sets it in white on
 * a diagonal gradient.
 */
#include "features/staff/staff_look.h"

#include "core/theme/app_colors.h"
#include "core/widgets/box_decoration.h"
#include "core/widgets/card_frame.h"
#include "core/widgets/directory_row.h"
#include "core/widgets/styled_label.h"

#include <QLabel>

namespace trovel {

QString staffInitial(const QString& displayName)
{
    if (displayName.isEmpty())
        return QStringLiteral("?");
    // A character outside the basic plane, such as an emoji, takes two QChars; cutting after one
    // would leave half of it. "anna" takes one and gives "A".
    const qsizetype length = displayName.at(0).isHighSurrogate() && displayName.size() > 1 ? 2 : 1;
    return displayName.left(length).toUpper();
}

QWidget* staffBadge(const QString& displayName, int size, QWidget* parent)
{
    const QString initial = staffInitial(displayName);
    // Multiplying first matters in whole numbers: size 40 gives 80 / 5 = 16, while 2 / 5 alone
    // would be 0.
    QLabel* letter = styledLabel(initial, size * 2 / 5, QFont::Bold, Qt::white, parent);
    letter->setObjectName(QStringLiteral("staff_badge_initial"));
    CardFrame* badge = gradientAvatar(diagonalGradient(staffBannerFrom, AppColors::gradientBlue), size, letter, parent);
    badge->setObjectName(QStringLiteral("staff_badge"));
    badge->setAccessibleName(initial);
    return badge;
}

}  // namespace trovel
