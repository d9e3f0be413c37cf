/*
 * Builds one tappable row for a customer and reports a tap as opened with that customer's id. The
 * row keeps its own copy of the summary, and its child widgets are filled from that copy once, at
 * construction.
 */
#include "features/customers/customer_directory_row.h"

#include "core/theme/app_colors.h"
#include "core/widgets/directory_row.h"
#include "core/widgets/elided_label.h"
#include "features/customers/balance_badge.h"
#include "features/customers/customer_avatar.h"

#include <QLabel>

namespace trovel {

namespace {

constexpr int kAvatarSize = 46;

}  // namespace

// The parameter is moved into m_customer before the body runs, so everything below must read the
// member.
CustomerDirectoryRow::CustomerDirectoryRow(CustomerSummary customer, QWidget* parent)
    : TappableCard(parent), m_customer(std::move(customer))
{
    // The id in the object name tells one row from another.
    setObjectName(QStringLiteral("customer_row_") + m_customer.id);
    connect(this, &TappableCard::tapped, this, [this] { Q_EMIT opened(m_customer.id); });

    QFont nameFont = font();
    nameFont.setPixelSize(15);
    nameFont.setWeight(QFont::DemiBold);
    auto* name = new ElidedLabel(m_customer.name, AppColors::mainText, nameFont, this);
    name->setObjectName(QStringLiteral("customer_row_name"));
    name->setAccessibleName(m_customer.name);

    QLabel* code = greyCodeChip(m_customer.customerCode, QStringLiteral("customer_row_code"), this);
    QHBoxLayout* details = codeAndPhoneLine(code, m_customer.phone, QStringLiteral("customer_row_phone"), this);
    auto* avatar = new CustomerAvatar(m_customer.name, kAvatarSize, this);
    layOutDirectoryRow(this, avatar, name, details, new BalanceBadge(m_customer.balance, this));
}

}  // namespace trovel
