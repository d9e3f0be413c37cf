/*
 * Builds one tappable picker row by nesting layouts: the avatar on the left, and on the right a
 * column with the name above a line of chips. The widgets get fixed object names, while the row's
 * own name ends in the product id, so rows of different products can be told apart.
 */
#include "shared/catalogue/product_picker_row.h"

#include "core/theme/app_colors.h"
#include "core/widgets/chip_label.h"
#include "core/widgets/styled_label.h"
#include "shared/catalogue/product_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace trovel {

namespace {

constexpr int avatarSize = 40;

QWidget* avatar(const QString& name, QWidget* parent)
{
    BoxDecoration look;
    look.color = AppColors::primaryContainer;
    look.border.width = 0;
    // Half the side turns the square frame into a circle: 40 / 2.0 gives a radius of 20.
    look.radius = avatarSize / 2.0;
    auto* round = new CardFrame(parent, look);
    round->setFixedSize(avatarSize, avatarSize);
    QLabel* letter = styledLabel(productBadgeLetter(name), 17, QFont::Bold, AppColors::onPrimaryContainer, round);
    letter->setObjectName(QStringLiteral("product_picker_letter"));
    letter->setWordWrap(false);
    letter->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(round);
    // Without margins the letter fills the whole 40 by 40 frame, so its centred text sits in the
    // middle of the circle.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(letter);
    return round;
}

ChipLabel* badge(const QString& text, const QString& key, const QColor& background, const QColor& foreground,
                 QWidget* parent)
{
    auto* chip = new ChipLabel(background, foreground, parent);
    chip->setObjectName(key);
    chip->setText(text);
    return chip;
}

}  // namespace

ProductPickerRow::ProductPickerRow(const Product& product, QWidget* parent) : TappableCard(parent)
{
    setObjectName(QStringLiteral("product_picker_result_") + product.id);

    QLabel* name = styledLabel(product.name, 15, QFont::DemiBold, AppColors::mainText, this);
    name->setObjectName(QStringLiteral("product_picker_name"));
    auto* badges = new QHBoxLayout;
    badges->setSpacing(6);
    badges->addWidget(
        badge(product.sku, QStringLiteral("product_picker_sku"), AppColors::chipGrey, AppColors::secondaryText, this));
    if (product.localNameTa)
        badges->addWidget(badge(*product.localNameTa, QStringLiteral("product_picker_tamil"),
                                AppColors::secondaryContainer, AppColors::onSecondaryContainer, this));
    // The stretch takes the spare width, which keeps the chips together at the left.
    badges->addStretch(1);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(6);
    texts->addWidget(name);
    texts->addLayout(badges);

    // Giving the card as parent installs this layout on it; the inner layouts start without a
    // parent and are owned once added.
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(14, 10, 14, 10);
    layout->setSpacing(14);
    layout->addWidget(avatar(product.name, this), 0, Qt::AlignVCenter);
    layout->addLayout(texts, 1);
}

}  // namespace trovel
