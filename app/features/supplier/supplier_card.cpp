#include "features/supplier/supplier_card.h"

#include "core/theme/app_colors.h"
#include "core/widgets/icon_label.h"
#include "core/widgets/styled_label.h"
#include "features/pos/catalog_chip.h"
#include "features/supplier/supplier_look.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace trovel {

namespace {

constexpr int avatarSize = 48;

QWidget* avatar(const SupplierSummary& supplier, QWidget* parent)
{
    const GradientPair pair = supplierAvatarGradient(supplier.supplierCode + supplier.name);
    BoxDecoration look;
    look.gradient = diagonalGradient(pair.first, pair.second);
    look.border.width = 0;
    look.radius = 12;
    auto* square = new CardFrame(parent, look);
    square->setObjectName(QStringLiteral("supplier_card_avatar"));
    square->setFixedSize(avatarSize, avatarSize);
    QLabel* initials = styledLabel(supplierInitials(supplier.name), 17, QFont::Bold, Qt::white, square);
    initials->setObjectName(QStringLiteral("supplier_card_initials"));
    initials->setWordWrap(false);
    initials->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(square);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(initials);
    return square;
}

}  // namespace

SupplierCard::SupplierCard(const SupplierSummary& supplier, QWidget* parent) : TappableCard(parent)
{
    setObjectName(QStringLiteral("supplier_") + supplier.id);

    QLabel* name = styledLabel(supplier.name, 15, QFont::Bold, AppColors::mainText, this);
    name->setObjectName(QStringLiteral("supplier_card_name"));

    auto* details = new QHBoxLayout;
    details->setSpacing(6);
    auto* code = new ChipLabel(supplierChipGround, AppColors::secondaryText, this);
    code->setObjectName(QStringLiteral("supplier_card_code"));
    code->setText(supplier.supplierCode);
    details->addWidget(code);
    if (supplier.phone) {
        details->addSpacing(4);
        details->addWidget(iconLabel(QStringLiteral("phone"), AppColors::secondaryText, 14, this));
        QLabel* phone = styledLabel(*supplier.phone, 12, QFont::Normal, AppColors::secondaryText, this);
        phone->setObjectName(QStringLiteral("supplier_card_phone"));
        phone->setWordWrap(false);
        details->addWidget(phone);
    }
    details->addStretch(1);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(6);
    texts->addWidget(name);
    texts->addLayout(details);

    const BadgeLook look = payableBadge(supplier.payable);
    auto* badge = new ChipLabel(look.background, look.foreground, this);
    badge->setObjectName(QStringLiteral("supplier_card_payable"));
    badge->setText(look.text);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(14);
    layout->addWidget(avatar(supplier, this), 0, Qt::AlignVCenter);
    layout->addLayout(texts, 1);
    layout->addWidget(badge, 0, Qt::AlignVCenter);
    layout->addWidget(iconLabel(QStringLiteral("chevron_right"), AppColors::secondaryText, 22, this), 0,
                      Qt::AlignVCenter);
}

}  // namespace trovel
