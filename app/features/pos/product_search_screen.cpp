/*
 * Builds the counter screen: a bar with title, outbox and logout buttons over a body that holds
 * the catalogue, a divider and the cart. An event filter on the body watches its width and
 * switches the panels between side by side and stacked. The number on the outbox button is read
 * from the local database at start, whenever the outbox reports a change and after the outbox page
 * closes. Those reads are asynchronous, so each checks that the screen still exists and is open
 * before it touches a member.
 */
#include "features/pos/product_search_screen.h"

#include "core/async/detach.h"
#include "core/local/local_database.h"
#include "core/local/outbox_events.h"
#include "core/services/app_services.h"
#include "core/session/auth_session.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/ui/message_bar_host.h"
#include "core/ui/navigator.h"
#include "core/ui/routes.h"
#include "core/widgets/icon_font.h"
#include "features/pos/cart_container.h"
#include "features/pos/cart_panel.h"
#include "features/pos/catalog_panel.h"
#include "features/pos/checkout_flow.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QResizeEvent>
#include <QToolButton>

#include <optional>

namespace trovel {

namespace {

constexpr int barIconSize = 22;
// The least width and height of the badge; its corner radius is half of this, 9, so a short number
// sits in a circle and a longer one in a pill.
constexpr int pendingBadgeSize = 18;

// The button shows only an icon, so the tooltip's text also serves as its accessible name. The key
// becomes the object name by which the button can be found.
QToolButton* barButton(const QString& icon, const QString& tooltip, const QString& key, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(key);
    button->setIcon(IconFont::icon(icon, AppColors::mainText, barIconSize));
    button->setIconSize(QSize(barIconSize, barIconSize));
    button->setToolTip(tooltip);
    button->setAccessibleName(tooltip);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedSize(40, 40);
    return button;
}

// The badge is a child of the button but in no layout, so showPendingCount has to size and place
// it by hand. It starts hidden, until there is a count to show.
QLabel* pendingBadge(QWidget* button)
{
    auto* badge = new QLabel(button);
    badge->setObjectName(QStringLiteral("pending_sync_badge"));
    badge->setAlignment(Qt::AlignCenter);
    badge->setMinimumSize(pendingBadgeSize, pendingBadgeSize);
    badge->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: %3px; padding: 0 4px;"
                                        " font-size: 10px; font-weight: 700;")
                             .arg(AppColors::pending.name(), AppColors::onPrimary.name())
                             .arg(pendingBadgeSize / 2));
    // Lets a click on the badge reach the button beneath it.
    badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    badge->hide();
    return badge;
}

}  // namespace

// The order matters: the body layout must hold its three widgets before placePanels sets stretches
// by position, and the title, button and badge must exist before the first showTitle and
// showPendingCount.
ProductSearchScreen::ProductSearchScreen(AppServices& services, QWidget* parent)
    : QWidget(parent), m_services(services), m_body(new QWidget(this))
{
    auto* bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("counter_bar"));
    AppTheme::setKind(bar, Kind::appBar);
    m_title = new QLabel(bar);
    m_title->setObjectName(QStringLiteral("counter_title"));
    m_title->setTextFormat(Qt::PlainText);
    AppTheme::setKind(m_title, Kind::appBarTitle);
    m_syncButton = barButton(QStringLiteral("sync"), QStringLiteral("Offline sales outbox"),
                             QStringLiteral("sync_button"), bar);
    m_pendingBadge = pendingBadge(m_syncButton);
    QToolButton* logoutButton =
        barButton(QStringLiteral("logout"), QStringLiteral("Logout"), QStringLiteral("counter_logout_button"), bar);
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(16, 6, 8, 6);
    barRow->setSpacing(4);
    barRow->addWidget(m_title, 1);
    barRow->addWidget(m_syncButton);
    barRow->addWidget(logoutButton);
    // A slot cannot await, so the task is started and left to run by itself; the same goes for
    // logout and the recounts below.
    connect(m_syncButton, &QToolButton::clicked, this, [this] { detach(openOutbox()); });
    connect(logoutButton, &QToolButton::clicked, this, [this] { detach(logout()); });

    m_catalog = new CatalogPanel(services, m_body);
    // A bar never hides the cart's total, its payment or its checkout button.
    showMessageBarsOver(m_catalog);
    m_divider = new QWidget(m_body);
    m_divider->setObjectName(QStringLiteral("counter_divider"));
    m_divider->setAttribute(Qt::WA_StyledBackground);
    m_divider->setStyleSheet(QStringLiteral("background: %1;").arg(AppColors::border.name()));
    // Created without a parent, since the container it is handed to just below takes it in.
    auto* cartPanel = new CartPanel(services);
    new CheckoutFlow(services, *cartPanel);  // owned by the panel; answers its checkout button
    m_cart = new CartContainer(services.cartModel(), cartPanel, m_body);
    m_bodyLayout = new QBoxLayout(QBoxLayout::LeftToRight, m_body);
    m_bodyLayout->setContentsMargins(0, 0, 0, 0);
    m_bodyLayout->setSpacing(0);
    m_bodyLayout->addWidget(m_catalog);
    m_bodyLayout->addWidget(m_divider);
    m_bodyLayout->addWidget(m_cart);
    // Gives the panels a full set of sizes before the first resize event arrives; from then on the
    // filter corrects the arrangement to the real width.
    placePanels(true);
    m_body->installEventFilter(this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(bar);
    column->addWidget(m_body, 1);

    // The title follows the session, so a changed display name shows without reopening the screen.
    connect(&services.authSession(), &AuthSession::changed, this, &ProductSearchScreen::showTitle);
    // A sale queued at the counter, or a sync run that ended, shows in the badge at once.
    connect(&services.outboxEvents(), &OutboxEvents::changed, this, [this] { detach(refreshPendingCount()); });
    showTitle();
    // Puts the badge into its zero state at once; the real count follows when the database has
    // answered.
    showPendingCount();
    detach(refreshPendingCount());
}

// Arranges the panels anew only when the width crosses the limit: 699 stacks them, 700 sets them
// side by side. Resizes on one side of the limit are left to the layout. The event is passed on,
// so the body still handles its own resize.
bool ProductSearchScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_body && event->type() == QEvent::Resize) {
        const bool sideBySide = static_cast<QResizeEvent*>(event)->size().width() >= sideBySideWidth;
        if (sideBySide != m_sideBySide || !m_placed)
            placePanels(sideBySide);
    }
    return QWidget::eventFilter(watched, event);
}

// The layout's items are 0 the catalogue, 1 the divider and 2 the cart. Each branch sets every
// direction, stretch, limit and policy that the other one changes; a value set in only one would
// stay behind after a switch.
void ProductSearchScreen::placePanels(bool sideBySide)
{
    m_sideBySide = sideBySide;
    m_placed = true;
    if (sideBySide) {
        m_bodyLayout->setDirection(QBoxLayout::LeftToRight);
        m_bodyLayout->setStretch(0, 1);
        m_bodyLayout->setStretch(2, 0);
        m_divider->setMinimumSize(1, 0);
        m_divider->setMaximumSize(1, QWIDGETSIZE_MAX);
        // The cart has a fixed width and the catalogue takes the rest: a body 700 wide leaves it
        // 700 - 380 - 1 = 319.
        m_cart->setMinimumSize(cartWidth, 0);
        m_cart->setMaximumSize(cartWidth, QWIDGETSIZE_MAX);
        m_catalog->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        m_cart->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    } else {
        // The heights split 4 to 5 whatever the panels would like.
        m_bodyLayout->setDirection(QBoxLayout::TopToBottom);
        m_bodyLayout->setStretch(0, 4);
        m_bodyLayout->setStretch(2, 5);
        m_divider->setMinimumSize(0, 1);
        m_divider->setMaximumSize(QWIDGETSIZE_MAX, 1);
        // Lifts the fixed width of the side-by-side arrangement, so the cart can fill the whole
        // width.
        m_cart->setMinimumSize(0, 0);
        m_cart->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        // Ignored keeps the panels' size hints out of the division, so only the stretches count: a
        // body 901 high gives 1 to the divider, 400 to the catalogue and 500 to the cart.
        m_catalog->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
        m_cart->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    }
}

// Falls back to a general title when the session has no display name.
void ProductSearchScreen::showTitle()
{
    m_title->setText(m_services.authSession().displayName().value_or(QStringLiteral("POS Counter")));
}

// The text must be set and the size adjusted before the move, because the position depends on the
// badge's width. On the button of 40, a badge 18 wide lands at 40 - 18 - 1 = 21, one pixel from
// the right edge.
void ProductSearchScreen::showPendingCount()
{
    m_pendingBadge->setVisible(m_pendingCount > 0);
    m_pendingBadge->setText(QString::number(m_pendingCount));
    m_pendingBadge->adjustSize();
    m_pendingBadge->move(m_syncButton->width() - m_pendingBadge->width() - 1, 1);
}

QCoro::Task<> ProductSearchScreen::refreshPendingCount()
{
    // The screen may be destroyed while the database works. The guarded pointer then turns null,
    // and the members must not be touched before it has been checked.
    QPointer<ProductSearchScreen> self(this);
    LocalDatabase& database = m_services.localDatabase();
    const int count = co_await database.pendingInvoiceCount();
    if (!self || !Navigator::stillOpen(self))
        co_return;
    m_pendingCount = count;
    showPendingCount();
}

// Does nothing without a root navigator. The push is awaited until the outbox page is done, and
// the count is read again then, since sales may have left the outbox meanwhile.
QCoro::Task<> ProductSearchScreen::openOutbox()
{
    Navigator* navigator = Navigator::root();
    if (!navigator)
        co_return;
    QPointer<ProductSearchScreen> self(this);
    co_await navigator->push(m_services.routes().outbox());
    if (!self || !Navigator::stillOpen(self))
        co_return;
    co_await refreshPendingCount();
}

// Not a coroutine itself: it hands back the task of the shared sign-out route, so the caller
// awaits or detaches that one.
QCoro::Task<> ProductSearchScreen::logout()
{
    return m_services.routes().signOutToLogin(this);
}

}  // namespace trovel
