/*
 * Shows the customer of a sale as a tile and reports what the user wants done with it, without
 * changing the customer itself. The constructor builds the widgets once, and showCustomer() then
 * only rewrites the two texts and swaps the clear button with the chevron. Mouse and keyboard both
 * end in tapped(), while the button has its own clearClicked(). The owner has to answer these
 * signals and call showCustomer() again for the tile to change.
 */
#include "features/pos/customer_tile.h"

#include "core/theme/app_colors.h"
#include "core/widgets/choose_keys.h"
#include "core/widgets/icon_font.h"
#include "core/widgets/styled_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace trovel {

CustomerTile::CustomerTile(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("customer_picker_tile"));
    // Lets the tile take focus by Tab as well as by click, which the keyboard choice and the
    // :focus border below depend on.
    setFocusPolicy(Qt::StrongFocus);
    chooseWithKeys(this, [this] { Q_EMIT tapped(); });
    setCursor(Qt::PointingHandCursor);
    // Both rules select by object name, so the border is not drawn around the child labels too. A
    // renamed tile would lose its look unless the selectors change with it.
    setStyleSheet(QStringLiteral("#customer_picker_tile { background: %1; border: 1px solid %2; border-radius: 10px; }"
                                 "#customer_picker_tile:focus { border: 2px solid %3; }")
                      .arg(AppColors::surface.name(), AppColors::border.name(), AppColors::primary.name()));

    auto* icon = new QLabel(this);
    icon->setPixmap(IconFont::icon(QStringLiteral("person_outline"), AppColors::secondary, 22).pixmap(22, 22));

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title = styledLabel(QString(), 14, QFont::DemiBold, AppColors::mainText, this);
    m_title->setObjectName(QStringLiteral("customer_tile_title"));
    m_subtitle = styledLabel(QString(), 12, QFont::Normal, AppColors::secondaryText, this);
    m_subtitle->setObjectName(QStringLiteral("customer_tile_subtitle"));
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);

    m_clear = new QToolButton(this);
    m_clear->setObjectName(QStringLiteral("customer_picker_clear"));
    m_clear->setIcon(IconFont::icon(QStringLiteral("close"), AppColors::secondaryText, 20));
    m_clear->setIconSize(QSize(20, 20));
    m_clear->setToolTip(QStringLiteral("Clear customer"));
    m_clear->setAutoRaise(true);
    connect(m_clear, &QToolButton::clicked, this, &CustomerTile::clearClicked);

    m_chevron = new QLabel(this);
    m_chevron->setPixmap(IconFont::icon(QStringLiteral("chevron_right"), AppColors::secondaryText, 22).pixmap(22, 22));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 8, 8, 8);
    layout->setSpacing(10);
    layout->addWidget(icon);
    layout->addLayout(texts, 1);
    layout->addWidget(m_clear);
    layout->addWidget(m_chevron);
    // Must stay last: it writes to both labels, the button and the chevron, so all four have to
    // exist.
    showCustomer(std::nullopt, false);
}

void CustomerTile::showCustomer(const std::optional<CustomerSummary>& customer, bool creditTender)
{
    if (customer) {
        m_title->setText(customer->name);
        m_subtitle->setText(customer->customerCode + QStringLiteral(" · ") + customer->phone.value_or(QString()));
    } else {
        m_title->setText(QStringLiteral("Select customer"));
        m_subtitle->setText(creditTender ? QStringLiteral("Required for credit billing")
                                         : QStringLiteral("Optional — billed to Walk-in Customer if left blank"));
    }
    // A credit sale needs its customer, so it cannot be cleared then.
    const bool clearable = customer && !creditTender;
    // Exactly one of the two is meant to show. A chosen customer on a cash sale gets the clear
    // button; the same customer on a credit sale, or no customer at all, gets the chevron.
    m_clear->setVisible(clearable);
    m_chevron->setVisible(!clearable);
}

void CustomerTile::mousePressEvent(QMouseEvent* event)
{
    // Taken, so the release that makes the tap comes here too.
    if (event->button() == Qt::LeftButton)
        event->accept();
    else
        QFrame::mousePressEvent(event);
}

// The position is checked on release, so dragging off the tile before letting go cancels the tap.
void CustomerTile::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT tapped();
    // The base handler still runs on this tile after tapped() returns, so a directly connected
    // slot must not delete the tile at once.
    QFrame::mouseReleaseEvent(event);
}

}  // namespace trovel
