/*
 * Builds the home page, with its app bar, welcome banner, alerts, key figures and two grids of
 * action tiles, and draws it from one shared set of figures, m_figures. The constructor lays out
 * the fixed parts, then rebuild() fills in texts and grids, and the first show starts a load. A
 * load asks for one group of figures after another; each answer goes into m_figures and
 * showFigures() draws it at once, so a failed request does not hold back the others. The
 * coroutines can outlive the screen, so they test a QPointer after a wait before they touch
 * members.
 */
#include "features/dashboard/home_dashboard_screen.h"

#include "core/api/api_error.h"
#include "core/async/detach.h"
#include "core/format/date_format.h"
#include "core/local/local_database.h"
#include "core/local/outbox_events.h"
#include "core/services/app_services.h"
#include "core/services/branding_provider.h"
#include "core/session/auth_session.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/ui/first_show.h"
#include "core/ui/kept_focus.h"
#include "core/ui/navigator.h"
#include "core/ui/routes.h"
#include "core/widgets/alert_banner.h"
#include "core/widgets/chip_label.h"
#include "core/widgets/gradient_badge.h"
#include "core/widgets/icon_tool_button.h"
#include "core/widgets/scrolling_column.h"
#include "features/dashboard/action_grid.h"
#include "features/dashboard/action_tile.h"
#include "features/dashboard/home_tiles.h"
#include "features/dashboard/key_figure_row.h"
#include "shared/eod/eod_api.h"
#include "shared/reports/reports_api.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace trovel {

namespace {

QLabel* homeLabel(const QString& key, int pixelSize, int weight, const QColor& colour, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(key);
    // The app name and the operator's name come from outside this class; as plain text, any markup
    // in them is shown as typed instead of being rendered.
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Weight(weight));
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

QLabel* sectionHeading(const QString& text, QWidget* parent)
{
    QLabel* heading = homeLabel(QString(), 12, QFont::Bold, AppColors::secondaryText, parent);
    heading->setText(text);
    return heading;
}

QToolButton* barButton(const QString& icon, const QString& tooltip, const QString& key, QWidget* parent)
{
    QToolButton* button = iconToolButton(icon, tooltip, key, parent);
    button->setFixedSize(40, 40);
    return button;
}

// Takes the route as a member function pointer, so the target screen is made only when this runs,
// on the click. The task is detached because the caller has nothing to do after the push.
void pushScreen(AppServices& services, QWidget* (Routes::*route)())
{
    detach(Navigator::pushOnRoot((services.routes().*route)()));
}

}  // namespace

HomeDashboardScreen::HomeDashboardScreen(AppServices& services, Action onOpenCounter, Action onOpenReports,
                                         QWidget* parent)
    : QWidget(parent)
    , m_services(services)
    , m_onOpenCounter(std::move(onOpenCounter))
    , m_onOpenReports(std::move(onOpenReports))
{
    AppTheme::fillBackground(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The bar also creates the sync button and its badge, which showPendingSales() uses, so it
    // must be built before the first rebuild().
    layout->addWidget(buildAppBar());

    const ScrollingColumn page = makeScrollingColumn(this, QMargins(16, 16, 16, 24), 12);
    page.area->setObjectName(QStringLiteral("home_page"));
    layout->addWidget(page.area, 1);
    page.rows->addWidget(buildWelcome());
    m_alerts = new QWidget(page.holder);
    m_alerts->setObjectName(QStringLiteral("home_alerts"));
    m_alertRows = new QVBoxLayout(m_alerts);
    m_alertRows->setContentsMargins(0, 0, 0, 4);
    m_alertRows->setSpacing(0);
    page.rows->addWidget(m_alerts);
    page.rows->addWidget(sectionHeading(QStringLiteral("STORE PERFORMANCE TODAY"), page.holder));
    m_keyFigures = new KeyFigureRow(page.holder);
    m_keyFigures->setObjectName(QStringLiteral("home_key_figures"));
    page.rows->addWidget(m_keyFigures);
    page.rows->addSpacing(8);
    page.rows->addWidget(sectionHeading(QStringLiteral("QUICK OPERATIONS"), page.holder));
    // This holder and the one for the manage grid keep each grid's place in the column, so that
    // rebuildGrids() can delete a grid and put the new one in the same spot.
    m_quickHolder = new QVBoxLayout;
    page.rows->addLayout(m_quickHolder);
    page.rows->addSpacing(8);
    page.rows->addWidget(sectionHeading(QStringLiteral("MANAGE"), page.holder));
    m_manageHolder = new QVBoxLayout;
    page.rows->addLayout(m_manageHolder);
    // The stretch takes the spare height, which keeps the rows together at the top of a tall
    // window.
    page.rows->addStretch();

    // The platform's refresh key (F5 on Windows) starts the same load as the button in the bar.
    connect(new QShortcut(QKeySequence::Refresh, this), &QShortcut::activated, this,
            [this] { detach(loadDashboardData()); });
    // A new session or new branding redraws texts and tiles from the figures already held;
    // rebuild() itself starts no load.
    connect(&services.authSession(), &AuthSession::changed, this, &HomeDashboardScreen::rebuild);
    connect(&services.brandingProvider(), &BrandingProvider::changed, this, &HomeDashboardScreen::rebuild);
    // Queued and synced sales change the count between loads: only that figure is read again.
    connect(&services.outboxEvents(), &OutboxEvents::changed, this, [this] { detach(readPendingSales()); });
    // Writes into the labels, the alert area, the key figures and the grid holders, so all of them
    // must exist by now.
    rebuild();
    onFirstShow(this, [this] { detach(loadDashboardData()); });
}

QWidget* HomeDashboardScreen::buildAppBar()
{
    auto* bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("home_app_bar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    // The rule names the bar by its object name, so the white background and the border do not
    // spread to its child widgets. The name in the rule and the object name must stay the same.
    bar->setStyleSheet(QStringLiteral("#home_app_bar { background: white; border-bottom: 1px solid %1; }")
                           .arg(AppColors::border.name()));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 8, 8, 8);
    row->setSpacing(10);
    row->addWidget(new GradientBadge(QStringLiteral("storefront"), AppColors::primary, AppColors::gradientBlue, 36, bar));
    auto* names = new QVBoxLayout;
    names->setSpacing(0);
    m_appName = homeLabel(QStringLiteral("home_app_name"), 16, QFont::Bold, AppColors::mainText, bar);
    m_tagline = homeLabel(QStringLiteral("home_app_tagline"), 11, QFont::Normal, AppColors::secondaryText, bar);
    names->addWidget(m_appName);
    names->addWidget(m_tagline);
    // The stretch gives the names all spare width and pushes the buttons to the right edge.
    row->addLayout(names, 1);

    QToolButton* refresh = barButton(QStringLiteral("refresh"), QStringLiteral("Refresh"),
                                     QStringLiteral("home_refresh_button"), bar);
    connect(refresh, &QToolButton::clicked, this, [this] { detach(loadDashboardData()); });
    row->addWidget(refresh);
    m_sync = barButton(QStringLiteral("sync"), QStringLiteral("Offline Sync Console"),
                       QStringLiteral("home_sync_button"), bar);
    connect(m_sync, &QToolButton::clicked, this, [this] { detach(openOutboxThenReload()); });
    // The badge is a child of the sync button and lies on top of it, outside any layout, so
    // showPendingSales() has to size and place it by hand.
    m_pendingBadge = new QLabel(m_sync);
    m_pendingBadge->setObjectName(QStringLiteral("home_pending_badge"));
    m_pendingBadge->setAlignment(Qt::AlignCenter);
    m_pendingBadge->setStyleSheet(QStringLiteral("background: %1; color: white; border-radius: 8px; font-size: 10px; "
                                                 "font-weight: 700; padding: 0 4px;")
                                      .arg(AppColors::pending.name()));
    m_pendingBadge->hide();
    row->addWidget(m_sync);
    QToolButton* logout =
        barButton(QStringLiteral("logout"), QStringLiteral("Logout"), QStringLiteral("home_logout_button"), bar);
    connect(logout, &QToolButton::clicked, this, [this] { detach(m_services.routes().signOutToLogin(this)); });
    row->addWidget(logout);
    return bar;
}

QWidget* HomeDashboardScreen::buildWelcome()
{
    auto* banner = new QFrame(this);
    banner->setObjectName(QStringLiteral("home_welcome_banner"));
    banner->setAttribute(Qt::WA_StyledBackground);
    banner->setStyleSheet(QStringLiteral("#home_welcome_banner { border-radius: 16px; background: qlineargradient("
                                         "x1:0, y1:0, x2:1, y2:1, stop:0 %1, stop:1 %2); }")
                              .arg(AppColors::primary.name(), AppColors::onPrimaryContainer.name()));
    auto* column = new QVBoxLayout(banner);
    column->setContentsMargins(20, 18, 20, 18);
    column->setSpacing(4);
    auto* top = new QHBoxLayout;
    auto* names = new QVBoxLayout;
    m_greeting = homeLabel(QStringLiteral("home_greeting"), 20, QFont::Bold, Qt::white, banner);
    m_terminal = homeLabel(QStringLiteral("home_terminal_name"), 13, QFont::Normal, Qt::white, banner);
    names->addWidget(m_greeting);
    names->addWidget(m_terminal);
    top->addLayout(names, 1);
    // An alpha of 50 out of 255 is about a fifth, so the banner's gradient shows through the pill.
    auto* pill = new ChipLabel(QStringLiteral("STORE ACTIVE"), QColor(255, 255, 255, 50), Qt::white,
                               QStringLiteral("circle"), banner);
    pill->setIconColor(AppColors::success);
    pill->setObjectName(QStringLiteral("home_store_active_pill"));
    pill->setAccessibleName(pill->text());
    top->addWidget(pill, 0, Qt::AlignTop);
    column->addLayout(top);
    QLabel* date = homeLabel(QStringLiteral("home_date"), 12, QFont::Normal, Qt::white, banner);
    date->setText(formatLongDate(QDate::currentDate()));
    column->addWidget(date);
    return banner;
}

void HomeDashboardScreen::rebuild()
{
    const BrandingProvider& branding = m_services.brandingProvider();
    m_appName->setText(branding.appName());
    m_tagline->setText(branding.appTagline());
    // The greeting falls back to "Operator" when the session has no display name.
    m_greeting->setText(QStringLiteral("Good day, ") +
                        m_services.authSession().displayName().value_or(QStringLiteral("Operator")) +
                        QStringLiteral(" 👋"));
    m_terminal->setText(branding.appName() + QStringLiteral(" POS Terminal"));
    // The grids come first because showFigures() looks up tiles inside m_quickGrid and updates
    // their subtitles.
    rebuildGrids();
    showFigures();
}

// Replaces both grids with new ones made from the current services and figures, so tiles built
// between two loads start with the counts already known.
void HomeDashboardScreen::rebuildGrids()
{
    // Deleting a widget also takes it out of its layout, so the holders are empty again before the
    // new grids are added below.
    delete m_quickGrid;
    delete m_manageGrid;
    m_quickGrid = new ActionGrid;
    m_quickGrid->setObjectName(QStringLiteral("home_quick_grid"));
    // The items are taken by non-const reference so that onTap can be moved into the connection.
    // The returned list lives until the loop ends.
    for (ActionItem& item :
         quickActionItems(m_services, m_figures.pendingSales,
                          m_figures.lowStockProducts + m_figures.outOfStockProducts, m_onOpenCounter, m_onOpenReports)) {
        auto* tile = new ActionTile(item.title, item.subtitle, item.icon, item.from, item.to);
        tile->setObjectName(item.key);
        // An item without an action still gets its tile, but a click on it does nothing.
        if (item.onTap)
            connect(tile, &QPushButton::clicked, this, [tap = std::move(item.onTap)] { tap(); });
        m_quickGrid->addTile(tile);
    }
    m_manageGrid = new ActionGrid;
    m_manageGrid->setObjectName(QStringLiteral("home_manage_grid"));
    for (ActionItem& item : manageActionItems(m_services)) {
        auto* tile = new ActionTile(item.title, item.subtitle, item.icon, item.from, item.to);
        tile->setObjectName(item.key);
        // Unlike the quick items, these are connected without a test, so each must bring an
        // action.
        connect(tile, &QPushButton::clicked, this, [tap = std::move(item.onTap)] { tap(); });
        m_manageGrid->addTile(tile);
    }
    // The new grids were made without a parent; adding them to the holders gives them one, and
    // with it an owner.
    m_quickHolder->addWidget(m_quickGrid);
    m_manageHolder->addWidget(m_manageGrid);
}

// Draws everything that depends on m_figures: alerts, key figures, the stock tile and, through
// showPendingSales(), the badge and the outbox tile. Call it after each change to m_figures. It
// needs the quick grid to exist.
void HomeDashboardScreen::showFigures()
{
    // The alerts are built again at each step of a load and each outbox change: the focus stays
    // on the action of the same alert, or goes to another alert's once that one is gone.
    const KeptFocus focus(m_alerts);
    // takeAt() hands over the layout item, which does not own its widget, so both are deleted
    // here. The focus has to be recorded above, before the focused button goes.
    while (QLayoutItem* item = m_alertRows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const HomeAlert& alert : homeAlerts(m_figures)) {
        auto* banner = new AlertBanner(alert.message, alert.critical, m_alerts);
        QPushButton* button = banner->addAction(alert.button);
        // A new HomeAlertKind needs a case here; without one its banner has no object name and its
        // button does nothing.
        switch (alert.kind) {
        case HomeAlertKind::queuedSales:
            banner->setObjectName(QStringLiteral("pending_sales_alert_banner"));
            connect(button, &QPushButton::clicked, this, [this] { pushScreen(m_services, &Routes::outbox); });
            break;
        case HomeAlertKind::expiringBatches:
            banner->setObjectName(QStringLiteral("expiring_batches_alert_banner"));
            connect(button, &QPushButton::clicked, this, [this] { pushScreen(m_services, &Routes::reports); });
            break;
        case HomeAlertKind::stock:
            banner->setObjectName(QStringLiteral("low_stock_alert_banner"));
            connect(button, &QPushButton::clicked, this, [this] { pushScreen(m_services, &Routes::stockManagement); });
            break;
        }
        m_alertRows->addWidget(banner);
    }
    // Hiding the empty container also removes its bottom margin and the column spacing around it.
    m_alerts->setVisible(m_alertRows->count() > 0);
    // This waits until the new buttons exist and their container is visible, since a hidden widget
    // cannot take the focus.
    focus.restore({QStringLiteral("alert_banner_action")});
    m_keyFigures->setFigures(keyFigures(m_figures));
    // The tile is found by its key and may be absent, in which case only its subtitle is skipped.
    // With 3 products low and 2 out of stock, the subtitle is made from 5.
    if (auto* stock = m_quickGrid->findChild<ActionTile*>(QLatin1String(stockTileKey)))
        stock->setSubtitle(stockTileSubtitle(m_figures.lowStockProducts + m_figures.outOfStockProducts));
    showPendingSales();
}

void HomeDashboardScreen::showPendingSales()
{
    const QString count = QString::number(m_figures.pendingSales);
    // The order matters: the text decides the size, the minimum width of 16 may widen it, and only
    // then is the width right for the move. On the 40 pixel wide button, a badge 16 wide lands at
    // x = 24 and a wider one starts further left.
    m_pendingBadge->setText(count);
    m_pendingBadge->setAccessibleName(count);
    m_pendingBadge->adjustSize();
    m_pendingBadge->setMinimumWidth(16);
    m_pendingBadge->move(m_sync->width() - m_pendingBadge->width(), 0);
    m_pendingBadge->setVisible(m_figures.pendingSales > 0);
    if (auto* outbox = m_quickGrid->findChild<ActionTile*>(QLatin1String(outboxTileKey)))
        outbox->setSubtitle(outboxTileSubtitle(m_figures.pendingSales));
}

// Reads this, so a coroutine must test its QPointer first. The conditions below do so by asking
// !self before !stillShown().
bool HomeDashboardScreen::stillShown() const
{
    return Navigator::stillOpen(this);
}

QCoro::Task<> HomeDashboardScreen::readPendingSales()
{
    // The coroutine frame holds only a raw this, which would dangle if the widget were deleted
    // during the wait; the QPointer becomes null then.
    QPointer<HomeDashboardScreen> self(this);
    LocalDatabase& database = m_services.localDatabase();
    // The optional tells a failed read from a real count of 0, which must be shown so that the
    // badge disappears.
    std::optional<int> count;
    try {
        count = co_await database.pendingInvoiceCount();
    } catch (...) {
        // The count keeps its last value.
    }
    if (!count || !self || !stillShown())
        co_return;
    m_figures.pendingSales = *count;
    // Draws all figures, not just the badge, because the number of queued sales also decides an
    // alert.
    showFigures();
}

// Loads the figures one request at a time, each in its own try block: a failure leaves that figure
// at its last value and the next request still runs. The sales, customer balances and batches need
// the report permission, the cash day needs its own, and the queued sales and stock summary are
// read without either.
QCoro::Task<> HomeDashboardScreen::loadDashboardData()
{
    QPointer<HomeDashboardScreen> self(this);
    // The services and permissions are read before the first wait, while the screen surely exists.
    // Later requests use these locals and need no member to start.
    ApiClient& api = m_services.apiClient();
    const AuthSession& session = m_services.authSession();
    const bool reports = session.hasPermission(QStringLiteral("report.view"));
    const bool cashDay = session.hasPermission(QStringLiteral("cash.eod_close"));

    // The queued sales come from the local database, so they can appear even when no request to
    // the server succeeds. The wait may outlast the screen, hence the test after it.
    co_await readPendingSales();
    if (!self)
        co_return;

    if (reports) {
        try {
            const QDate today = QDate::currentDate();
            // The same day as start and end limits the summary to today.
            SalesSummary summary = co_await ReportsApi(api).salesSummary(today, today);
            if (!self || !stillShown())
                co_return;
            m_figures.todaySummary = std::move(summary);
            showFigures();
        } catch (...) {
        }
        // Also reached after a swallowed failure, when the screen may have been deleted during the
        // wait; the same test follows the other requests.
        if (!self)
            co_return;
        try {
            const std::vector<CustomerBalance> customers = co_await ReportsApi(api).customerBalances();
            if (!self || !stillShown())
                co_return;
            // The sums are built in locals and stored together, so total and count always come
            // from the same reply. Balances of 500 and 300 with only the second over its limit
            // give 800 and 1.
            Decimal total;
            int overLimit = 0;
            for (const CustomerBalance& customer : customers) {
                total += customer.balance;
                overLimit += customer.isOverLimit() ? 1 : 0;
            }
            m_figures.receivablesTotal = total;
            m_figures.overLimitCustomers = overLimit;
            showFigures();
        } catch (...) {
        }
        if (!self)
            co_return;
        try {
            const std::vector<StockOnHandLine> lines = co_await ReportsApi(api).stockOnHand();
            if (!self || !stillShown())
                co_return;
            std::int64_t batches = 0;
            // A flagged line adds all its batches and any other adds none: flagged lines with 3
            // and 2 batches and an unflagged one with 5 give 5.
            for (const StockOnHandLine& line : lines)
                batches += line.expiringWithin30Days ? line.batchCount : 0;
            m_figures.expiringBatches = batches;
            showFigures();
        } catch (...) {
        }
        if (!self)
            co_return;
    }

    try {
        const StockSummary stock = co_await ReportsApi(api).stockSummary();
        if (!self || !stillShown())
            co_return;
        m_figures.lowStockProducts = stock.lowStockCount;
        m_figures.outOfStockProducts = stock.outOfStockCount;
        showFigures();
    } catch (...) {
    }
    if (!self || !cashDay)
        co_return;

    try {
        EodSession cash = co_await EodApi(api).getSession();
        if (!self || !stillShown())
            co_return;
        // The session and the flag change together, here and in the handler below, so a load does
        // not leave an open session beside a "not opened" flag.
        m_figures.cashSession = std::move(cash);
        m_figures.cashDayNotOpened = false;
        showFigures();
    } catch (const ApiError& error) {
        // No day opened yet is the one answer worth showing.
        if (error.code() == QLatin1String("NOT_FOUND") && self && stillShown()) {
            // Drops a session kept from an earlier load, which would otherwise stay on screen.
            // Other error codes leave both fields as they were.
            m_figures.cashSession.reset();
            m_figures.cashDayNotOpened = true;
            showFigures();
        }
    } catch (...) {
    }
}

QCoro::Task<> HomeDashboardScreen::openOutboxThenReload()
{
    QPointer<HomeDashboardScreen> self(this);
    co_await Navigator::pushOnRoot(m_services.routes().outbox());
    // Sales may have been sent or changed in the meantime, so all figures are loaded again, unless
    // this screen has gone during the wait.
    if (self && stillShown())
        detach(loadDashboardData());
}

}  // namespace trovel
