#include "features/customers/customer_directory_row.h"

#include "core/theme/app_colors.h"
#include "core/widgets/icon_label.h"
#include "core/widgets/styled_label.h"
#include "features/customers/balance_badge.h"
#include "features/customers/customer_avatar.h"
#include "features/shell/elided_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace trovel {

namespace {

constexpr int kAvatarSize = 46;

}  // namespace

CustomerDirectoryRow::CustomerDirectoryRow(CustomerSummary customer, QWidget* parent)
    : TappableCard(parent), m_customer(std::move(customer))
{
    setObjectName(QStringLiteral("customer_row_") + m_customer.id);
    connect(this, &TappableCard::tapped, this, [this] { Q_EMIT opened(m_customer.id); });

    QFont nameFont = font();
    nameFont.setPixelSize(15);
    nameFont.setWeight(QFont::DemiBold);
    auto* name = new ElidedLabel(m_customer.name, AppColors::mainText, nameFont, this);
    name->setObjectName(QStringLiteral("customer_row_name"));
    name->setAccessibleName(m_customer.name);

    auto* details = new QHBoxLayout;
    details->setSpacing(6);
    QLabel* code = styledLabel(m_customer.customerCode, 12, QFont::DemiBold, AppColors::secondaryText, this);
    code->setObjectName(QStringLiteral("customer_row_code"));
    code->setWordWrap(false);
    code->setStyleSheet(QStringLiteral("background: #F1F5F9; border-radius: 6px; padding: 2px 8px;"));
    details->addWidget(code);
    if (m_customer.phone) {
        details->addSpacing(4);
        details->addWidget(iconLabel(QStringLiteral("phone"), AppColors::secondaryText, 14, this));
        QLabel* phone = styledLabel(*m_customer.phone, 12, QFont::Normal, AppColors::secondaryText, this);
        phone->setObjectName(QStringLiteral("customer_row_phone"));
        phone->setWordWrap(false);
        details->addWidget(phone);
    }
    details->addStretch(1);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(6);
    texts->addWidget(name);
    texts->addLayout(details);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(14);
    layout->addWidget(new CustomerAvatar(m_customer.name, kAvatarSize, this), 0, Qt::AlignVCenter);
    layout->addLayout(texts, 1);
    layout->addWidget(new BalanceBadge(m_customer.balance, this), 0, Qt::AlignVCenter);
    layout->addWidget(iconLabel(QStringLiteral("chevron_right"), AppColors::secondaryText, 22, this), 0,
                      Qt::AlignVCenter);
}

}  // namespace trovel
