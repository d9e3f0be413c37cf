/*
 * Draws a small rounded badge for a customer's balance. The sign of the balance picks colours,
 * icon and wording together in the constructor; nothing changes them later, so a new balance needs
 * a new badge.
 */
#include "features/customers/balance_badge.h"

#include "core/format/number_format.h"
#include "core/widgets/icon_font.h"

#include <QHBoxLayout>
#include <QLabel>

namespace trovel {

namespace {

struct BadgeLook {
    QString icon;
    QColor ink;
    QColor fill;
    QColor edge;
};

QString rgba(const QColor& colour, qreal alpha)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(colour.red()).arg(colour.green()).arg(colour.blue()).arg(alpha);
}

}  // namespace

BalanceBadge::BalanceBadge(const Decimal& balance, QWidget* parent) : QFrame(parent), m_text(new QLabel(this))
{
    // Only a balance above zero is due: 120 shows the amount with "Due", while 0 and -50 both show
    // "Clear".
    const bool due = balance > Decimal(0);
    const BadgeLook look = due ? BadgeLook{QStringLiteral("error_outline"), QColor::fromRgba(0xFF9F1239),
                                           QColor::fromRgba(0xFFFFE4E6), QColor::fromRgba(0xFFE11D48)}
                               : BadgeLook{QStringLiteral("check_circle"), QColor::fromRgba(0xFF065F46),
                                           QColor::fromRgba(0xFFD1FAE5), QColor::fromRgba(0xFF059669)};
    // The style sheet selects by this name, so the two must stay the same; it also keeps the
    // border off the labels inside.
    setObjectName(QStringLiteral("customer_balance_badge"));
    setStyleSheet(QStringLiteral("#customer_balance_badge { background: %1; border: 1px solid %2; border-radius: 12px; }")
                      .arg(look.fill.name(), rgba(look.edge, 0.3)));
    auto* icon = new QLabel(this);
    icon->setPixmap(IconFont::icon(look.icon, look.ink, 14).pixmap(14, 14));
    m_text->setText(due ? money(balance) + QStringLiteral(" Due") : QStringLiteral("Clear"));
    m_text->setObjectName(QStringLiteral("customer_balance_badge_text"));
    m_text->setStyleSheet(QStringLiteral("color: %1; font-size: 12px; font-weight: 600;").arg(look.ink.name()));
    // Comes after setText(), since it copies the wording for screen readers.
    setAccessibleName(m_text->text());
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 3, 10, 3);
    layout->setSpacing(4);
    layout->addWidget(icon);
    layout->addWidget(m_text);
}

QString BalanceBadge::text() const { return m_text->text(); }

}  // namespace trovel
