/*
 * Supplies the parts of a directory row and the function that puts them together. A caller makes
 * the avatar and the chip, passes the chip to codeAndPhoneLine, and gives the resulting line to
 * layOutDirectoryRow, which installs the row's layout.
 */
#include "core/widgets/directory_row.h"

#include "core/theme/app_colors.h"
#include "core/widgets/card_frame.h"
#include "core/widgets/icon_label.h"
#include "core/widgets/styled_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace trovel {

CardFrame* gradientAvatar(const QLinearGradient& gradient, int size, QLabel* text, QWidget* parent)
{
    BoxDecoration look;
    look.gradient = gradient;
    // A border is 1 wide unless set otherwise, so it has to be switched off here.
    look.border.width = 0;
    look.radius = 12;
    auto* square = new CardFrame(parent, look);
    square->setFixedSize(size, size);
    text->setWordWrap(false);
    text->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(square);
    layout->setContentsMargins(0, 0, 0, 0);
    // Adding the label to the layout makes it a child of the square, whatever its parent was
    // before.
    layout->addWidget(text);
    return square;
}

QLabel* greyCodeChip(const QString& code, const QString& key, QWidget* row)
{
    QLabel* chip = styledLabel(code, 12, QFont::DemiBold, AppColors::secondaryText, row);
    chip->setObjectName(key);
    chip->setWordWrap(false);
    chip->setStyleSheet(QStringLiteral("background: #F1F5F9; border-radius: 6px; padding: 2px 8px;"));
    return chip;
}

QHBoxLayout* codeAndPhoneLine(QWidget* code, const std::optional<QString>& phone, const QString& phoneKey,
                              QWidget* row, const QString& phoneIconKey)
{
    // The layout has no parent yet, so it belongs to the caller until it is added to another
    // layout; the labels are children of row from the start.
    auto* line = new QHBoxLayout;
    line->setSpacing(6);
    line->addWidget(code);
    // Only an absent phone leaves the icon out; one that is present but empty still gets its icon
    // and an empty number.
    if (phone) {
        QLabel* icon = iconLabel(QStringLiteral("phone"), AppColors::secondaryText, 14, row);
        if (!phoneIconKey.isEmpty())
            icon->setObjectName(phoneIconKey);
        line->addSpacing(4);
        line->addWidget(icon);
        QLabel* number = styledLabel(*phone, 12, QFont::Normal, AppColors::secondaryText, row);
        number->setObjectName(phoneKey);
        number->setWordWrap(false);
        line->addWidget(number);
    }
    line->addStretch(1);
    return line;
}

void layOutDirectoryRow(QWidget* row, QWidget* avatar, QWidget* name, QHBoxLayout* details, QWidget* badge)
{
    auto* texts = new QVBoxLayout;
    texts->setSpacing(6);
    texts->addWidget(name);
    texts->addLayout(details);

    // The row must not have a layout yet, since Qt does not replace an existing one.
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(14);
    layout->addWidget(avatar, 0, Qt::AlignVCenter);
    // The texts are the only part with a stretch, so they take the spare width and push the badge
    // and chevron to the end.
    layout->addLayout(texts, 1);
    if (badge)
        layout->addWidget(badge, 0, Qt::AlignVCenter);
    layout->addWidget(iconLabel(QStringLiteral("chevron_right"), AppColors::secondaryText, 22, row), 0,
                      Qt::AlignVCenter);
}

}  // namespace trovel
