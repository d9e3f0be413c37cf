/*
 * Shows the register of stock counts and leads from it into a single count. load() reads the list
 * into m_counts and brings the rows up to date. A tapped row and a finished start both go through
 * openCount(), which waits for the pushed screen to close and then loads again. The pending start
 * is an entry of the session's pending writes, not something this screen creates for itself.
 */
#include "features/stockcount/stock_count_history_screen.h"

#include "core/api/api_error.h"
#include "core/async/detach.h"
#include "core/services/app_services.h"
#include "core/session/auth_session.h"
#include "core/theme/app_theme.h"
#include "core/ui/disable_while_in_flight.h"
#include "core/ui/load_view.h"
#include "core/ui/navigator.h"
#include "core/ui/write_step.h"
#include "core/widgets/empty_state.h"
#include "core/widgets/floating_action_button.h"
#include "core/widgets/screen_title_bar.h"
#include "core/widgets/scrolling_column.h"
#include "features/stockcount/stock_count_api.h"
#include "features/stockcount/stock_count_history_row.h"
#include "features/stockcount/stock_count_screen.h"
#include "shared/catalogue/catalogue_banner.h"

#include <QPointer>
#include <QScrollArea>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace trovel {

StockCountHistoryScreen::StockCountHistoryScreen(AppServices& services, QWidget* parent)
    : QWidget(parent)
    , m_services(services)
    , m_start(services.authSession().pendingWrites().entry<StartCountResult>(QStringLiteral("stock count start")))
{
    AppTheme::fillBackground(this);
    auto* title = new ScreenTitleBar(QStringLiteral("Stock Counts"), this);
    QToolButton* refresh = title->addAction(QStringLiteral("refresh"), QStringLiteral("Refresh"),
                                            QStringLiteral("stock_count_history_refresh_button"));
    connect(refresh, &QToolButton::clicked, this, [this] { detach(load()); });
    connect(new QShortcut(QKeySequence::Refresh, this), &QShortcut::activated, this, [this] { detach(load()); });

    auto* empty = new EmptyState(QStringLiteral("inventory"), QStringLiteral("No stock counts yet"));
    empty->setObjectName(QStringLiteral("stock_count_history_empty"));
    const ScrollingColumn list = makeScrollingColumn(nullptr, QMargins(16, 12, 16, 96), 10);
    list.area->setObjectName(QStringLiteral("stock_count_history_list"));
    m_rowsHolder = list.holder;
    list.rows->addStretch(1);
    m_rows = RowsInPlace<StockCountSummary>(list.rows);
    LoadViewParts parts;
    parts.failureKey = QStringLiteral("stock_count_history_error");
    parts.content = list.area;
    parts.empty = empty;
    m_view = new LoadView(this, parts, this);
    // Decides between the list and the empty state, so it has to read m_counts, which load()
    // replaces with each good reply.
    m_view->setHasContent([this] { return !m_counts.empty(); });
    m_view->onRetry([this] { return load(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(title);
    layout->addWidget(catalogueBanner(QStringLiteral("fact_check"), QStringLiteral("Physical Stock Register"),
                                      QStringLiteral("Audit on-shelf inventories & post variance adjustments"), this));
    layout->addWidget(m_view, 1);

    // Not added to the layout: it is a plain child that lies over the register.
    auto* start = new FloatingActionButton(QStringLiteral("add"), QStringLiteral("Start Count"), this);
    start->setObjectName(QStringLiteral("start_stock_count_fab"));
    connect(start, &QPushButton::clicked, this, [this] { detach(startCount()); });
    disableWhileInFlight(start, m_start);

    detach(load());
}

bool StockCountHistoryScreen::isLoading() const
{
    return m_view->isLoading();
}

QCoro::Task<> StockCountHistoryScreen::load()
{
    co_await m_view->load(StockCountApi(m_services.apiClient()).list(), [this](std::vector<StockCountSummary> found) {
        m_counts = std::move(found);
        m_rows.show(m_counts, [this](const StockCountSummary& count) {
            auto* row = new StockCountHistoryRow(count, m_rowsHolder);
            // The id is copied because the row outlives this call, while the reference to count
            // would not hold once a later load replaces m_counts.
            connect(row, &TappableCard::tapped, this, [this, id = count.id] { detach(openCount(id)); });
            return row;
        });
    });
}

QCoro::Task<> StockCountHistoryScreen::startCount()
{
    // The screen can be destroyed while this coroutine is suspended, and the coroutine goes on
    // regardless. The guarded pointer turns null in that case, so it must be tested before members
    // are used again.
    QPointer<StockCountHistoryScreen> self(this);
    ApiClient& api = m_services.apiClient();
    const auto ask = [this, &api](std::optional<StartCountResult> kept) {
        return askForm(new StartCountDialog(this, api, std::move(kept)));
    };
    // Captures the client and not the screen, so sending does not depend on the screen still being
    // there.
    const auto post = [&api](const StartCountResult& chosen, QString key) {
        return StockCountApi(api).startCount(chosen.countMode, chosen.locationId, std::move(key));
    };
    // With a known id the report is empty, since the count itself opens; a null id gives the
    // message instead.
    WriteOptions<QString> options;
    // Started, but which count is not known: the register lists it.
    options.reportFor = [](const QString* countId) { return countId ? QString() : QStringLiteral("Stock count started"); };
    const std::optional<SentWrite<QString>> sent = co_await askThenWrite(this, m_start, ask, post, std::move(options));
    // The order matters: sent is tested before it is dereferenced, and the screen is known to be
    // open before anything below uses it.
    if (!sent || !sent->taken() || !Navigator::stillOpen(self))
        co_return;
    // The register is read again on either path: openCount() does so after the count closes, so
    // only a reply without an id needs load() here.
    if (sent->reply)
        co_await openCount(*sent->reply);
    else
        co_await load();
}

// Takes the id by value, because a reference could dangle while the coroutine waits. The reload
// afterwards picks up what was done to the count in the meantime, such as a new status.
QCoro::Task<> StockCountHistoryScreen::openCount(QString countId)
{
    QPointer<StockCountHistoryScreen> self(this);
    co_await Navigator::pushOnRoot(new StockCountScreen(m_services, countId));
    if (Navigator::stillOpen(self))
        co_await load();
}

}  // namespace trovel
