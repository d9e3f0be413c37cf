/*
 * Fills a tappable card with one customer's avatar, name, code and phone, and turns the card's
 * plain tap into a chosen signal that carries the customer. The row keeps its own copy in
 * m_customer, which both the labels and the signal read.
 */
#include "shared/customers/customer_result_row.h"

#include "core/theme/app_colors.h"
#include "core/widgets/directory_row.h"
#include "core/widgets/styled_label.h"

#include <QLabel>

namespace trovel {

namespace {

constexpr int avatarSize = 44;

QWidget* avatar(const QString& name, QWidget* parent)
{
    QLabel* letter =
        styledLabel(CustomerResultRow::initialOf(name), 18, QFont::Bold, AppColors::onSecondary, parent);
    letter->setObjectName(QStringLiteral("customer_result_initial"));
    CardFrame* square =
        gradientAvatar(diagonalGradient(AppColors::secondary, AppColors::gradientBlue), avatarSize, letter, parent);
    square->setObjectName(QStringLiteral("customer_result_avatar"));
    return square;
}

}  // namespace

QString CustomerResultRow::initialOf(const QString& name)
{
    if (name.isEmpty())
        return QStringLiteral("C");
    // A character outside the basic plane takes two code units; never split it.
    const qsizetype length = name.at(0).isHighSurrogate() && name.size() > 1 ? 2 : 1;
    // "anil" gives "A". A name that starts with a surrogate pair gives both units, while a lone
    // high surrogate with nothing after it is taken as one unit.
    return name.left(length).toUpper();
}

CustomerResultRow::CustomerResultRow(CustomerSummary customer, QWidget* parent)
    : TappableCard(parent), m_customer(std::move(customer))
{
    // From here on only m_customer may be read, as the parameter was moved from in the initialiser
    // list.
    setObjectName(QStringLiteral("customer_result_") + m_customer.id);
    connect(this, &TappableCard::tapped, this, [this] { Q_EMIT chosen(m_customer); });

    QLabel* name = styledLabel(m_customer.name, 15, QFont::DemiBold, AppColors::mainText, this);
    name->setObjectName(QStringLiteral("customer_result_name"));

    QLabel* code = greyCodeChip(m_customer.customerCode, QStringLiteral("customer_result_code"), this);
    QHBoxLayout* details = codeAndPhoneLine(code, m_customer.phone, QStringLiteral("customer_result_phone"), this,
                                            QStringLiteral("customer_result_phone_icon"));
    layOutDirectoryRow(this, avatar(m_customer.name, this), name, details);
}

}  // namespace trovel
