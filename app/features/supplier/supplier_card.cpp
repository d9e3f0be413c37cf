/*
 * Builds the card for one supplier from its summary. The constructor makes the name, code chip,
 * phone line and payable badge, takes the avatar from a helper, and hands them to the shared
 * directory row layout. The values are read once, so a changed supplier needs a new card.
 */
#include "features/supplier/supplier_card.h"

#include "core/theme/app_colors.h"
#include "core/widgets/chip_label.h"
#include "core/widgets/directory_row.h"
#include "core/widgets/styled_label.h"
#include "features/supplier/supplier_look.h"

#include <QLabel>

namespace trovel {

namespace {

constexpr int avatarSize = 48;

QWidget* avatar(const SupplierSummary& supplier, QWidget* parent)
{
    // The gradient is chosen from code and name together, so suppliers with the same name but
    // different codes give different input. The initials come from the name alone.
    const GradientPair pair = supplierAvatarGradient(supplier.supplierCode + supplier.name);
    QLabel* initials = styledLabel(supplierInitials(supplier.name), 17, QFont::Bold, Qt::white, parent);
    initials->setObjectName(QStringLiteral("supplier_card_initials"));
    CardFrame* square = gradientAvatar(diagonalGradient(pair.first, pair.second), avatarSize, initials, parent);
    square->setObjectName(QStringLiteral("supplier_card_avatar"));
    return square;
}

}  // namespace

SupplierCard::SupplierCard(const SupplierSummary& supplier, QWidget* parent) : TappableCard(parent)
{
    // The id tells the cards apart; the parts inside have the same object names on each card, so
    // look them up within one card.
    setObjectName(QStringLiteral("supplier_") + supplier.id);

    QLabel* name = styledLabel(supplier.name, 15, QFont::Bold, AppColors::mainText, this);
    name->setObjectName(QStringLiteral("supplier_card_name"));

    auto* code = new ChipLabel(supplierChipGround, AppColors::secondaryText, this);
    code->setObjectName(QStringLiteral("supplier_card_code"));
    code->setText(supplier.supplierCode);
    QHBoxLayout* details = codeAndPhoneLine(code, supplier.phone, QStringLiteral("supplier_card_phone"), this);

    const BadgeLook look = payableBadge(supplier.payable);
    auto* badge = new ChipLabel(look.background, look.foreground, this);
    badge->setObjectName(QStringLiteral("supplier_card_payable"));
    badge->setText(look.text);

    layOutDirectoryRow(this, avatar(supplier, this), name, details, badge);
}

}  // namespace trovel
