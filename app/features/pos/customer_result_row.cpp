/*
 * Builds one card of the customer list and turns a tap on it into a choice. The constructor lays
 * out a gradient square with the customer's initial, the name above the code and phone, and a
 * chevron, all read from the customer the row keeps. The press handler and the release handler
 * share m_pressed to recognise a tap, and the release then passes the kept customer on through
 * chosen().
 */
#include "features/pos/customer_result_row.h"

#include "core/theme/app_colors.h"
#include "core/widgets/icon_label.h"
#include "core/widgets/styled_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace trovel {

namespace {

const QColor chipGrey = QColor::fromRgba(0xFFF1F5F9);
constexpr int avatarSize = 44;

QWidget* avatar(const QString& name, QWidget* parent)
{
    BoxDecoration look;
    look.gradient = diagonalGradient(AppColors::secondary, AppColors::gradientBlue);
    look.border.width = 0;
    look.radius = 12;
    auto* square = new CardFrame(parent, look);
    square->setObjectName(QStringLiteral("customer_result_avatar"));
    square->setFixedSize(avatarSize, avatarSize);
    QLabel* letter =
        styledLabel(CustomerResultRow::initialOf(name), 18, QFont::Bold, AppColors::onSecondary, square);
    letter->setObjectName(QStringLiteral("customer_result_initial"));
    letter->setWordWrap(false);
    letter->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(square);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(letter);
    return square;
}

}  // namespace

// The text of the avatar: the first character in upper case, so "ravi" gives "R", and "C" for an
// empty name. The empty check must come first because at(0) needs at least one code unit.
QString CustomerResultRow::initialOf(const QString& name)
{
    if (name.isEmpty())
        return QStringLiteral("C");
    // A character outside the basic plane takes two code units; never split it.
    const qsizetype length = name.at(0).isHighSurrogate() && name.size() > 1 ? 2 : 1;
    return name.left(length).toUpper();
}

// The customer is moved into m_customer before the body runs, so the body has to read the member
// and not the emptied parameter.
CustomerResultRow::CustomerResultRow(CustomerSummary customer, QWidget* parent)
    : CardFrame(parent), m_customer(std::move(customer))
{
    setObjectName(QStringLiteral("customer_result_") + m_customer.id);
    setCursor(Qt::PointingHandCursor);

    QLabel* name = styledLabel(m_customer.name, 15, QFont::DemiBold, AppColors::mainText, this);
    name->setObjectName(QStringLiteral("customer_result_name"));

    auto* details = new QHBoxLayout;
    details->setSpacing(6);
    QLabel* code = styledLabel(m_customer.customerCode, 12, QFont::DemiBold, AppColors::secondaryText, this);
    code->setObjectName(QStringLiteral("customer_result_code"));
    code->setWordWrap(false);
    code->setStyleSheet(QStringLiteral("background: %1; border-radius: 6px; padding: 2px 8px;").arg(chipGrey.name()));
    details->addWidget(code);
    // Without a phone neither the icon nor the number is created, and the code stands alone on its
    // line.
    if (m_customer.phone) {
        QLabel* icon = iconLabel(QStringLiteral("phone"), AppColors::secondaryText, 14, this);
        icon->setObjectName(QStringLiteral("customer_result_phone_icon"));
        details->addSpacing(4);
        details->addWidget(icon);
        QLabel* phone = styledLabel(*m_customer.phone, 12, QFont::Normal, AppColors::secondaryText, this);
        phone->setObjectName(QStringLiteral("customer_result_phone"));
        phone->setWordWrap(false);
        details->addWidget(phone);
    }
    // Takes up the spare width, so the code and phone stay together at the left.
    details->addStretch(1);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(6);
    texts->addWidget(name);
    texts->addLayout(details);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(14);
    layout->addWidget(avatar(m_customer.name, this), 0, Qt::AlignVCenter);
    layout->addLayout(texts, 1);
    layout->addWidget(iconLabel(QStringLiteral("chevron_right"), AppColors::secondaryText, 22, this), 0,
                      Qt::AlignVCenter);
}

// Remembers whether the latest press was the left button. Pressing the right button while the left
// is held therefore cancels the tap.
void CustomerResultRow::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void CustomerResultRow::mouseReleaseEvent(QMouseEvent* event)
{
    // A tap: pressed and released over the card.
    const bool tapped = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    // Cleared before the signal goes out, so one press yields at most one chosen().
    m_pressed = false;
    event->accept();
    if (tapped)
        Q_EMIT chosen(m_customer);
}

}  // namespace trovel
