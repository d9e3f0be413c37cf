#include "features/stockcount/stock_count_history_screen.h"

#include "core/api/api_error.h"
#include "core/async/detach.h"
#include "core/services/app_services.h"
#include "core/session/auth_session.h"
#include "core/theme/app_theme.h"
#include "core/ui/apply_change.h"
#include "core/ui/ask_pending.h"
#include "core/ui/disable_while_in_flight.h"
#include "core/ui/kept_send.h"
#include "core/ui/load_page.h"
#include "core/ui/navigator.h"
#include "core/widgets/empty_state.h"
#include "core/widgets/error_box.h"
#include "core/widgets/floating_action_button.h"
#include "core/widgets/screen_title_bar.h"
#include "core/widgets/scrolling_column.h"
#include "core/widgets/spinner.h"
#include "features/stockcount/stock_count_api.h"
#include "features/stockcount/stock_count_history_row.h"
#include "features/stockcount/stock_count_screen.h"
#include "shared/catalogue/catalogue_banner.h"

#include <QPointer>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace trovel {

namespace {

enum HistoryPage { historySpinnerPage, historyErrorPage, historyEmptyPage, historyListPage };

}  // namespace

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

    m_pages = new QStackedWidget(this);
    m_pages->insertWidget(historySpinnerPage, new CentredSpinner(m_pages));
    auto* errorPlace = new QWidget(m_pages);
    m_error = new ErrorBox(QString(), ErrorBox::Retry::offered, errorPlace);
    m_error->setObjectName(QStringLiteral("stock_count_history_error"));
    connect(m_error, &ErrorBox::retryClicked, this, [this] { detach(load()); });
    auto* errorLayout = new QVBoxLayout(errorPlace);
    errorLayout->addStretch(1);
    errorLayout->addWidget(m_error, 0, Qt::AlignCenter);
    errorLayout->addStretch(1);
    m_pages->insertWidget(historyErrorPage, errorPlace);
    auto* empty = new EmptyState(QStringLiteral("inventory"), QStringLiteral("No stock counts yet"), m_pages);
    empty->setObjectName(QStringLiteral("stock_count_history_empty"));
    m_pages->insertWidget(historyEmptyPage, empty);
    const ScrollingColumn list = makeScrollingColumn(m_pages, QMargins(16, 12, 16, 96), 10);
    list.area->setObjectName(QStringLiteral("stock_count_history_list"));
    m_rowsHolder = list.holder;
    list.rows->addStretch(1);
    m_rows = RowsInPlace<StockCountSummary>(list.rows);
    m_pages->insertWidget(historyListPage, list.area);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(title);
    layout->addWidget(catalogueBanner(QStringLiteral("fact_check"), QStringLiteral("Physical Stock Register"),
                                      QStringLiteral("Audit on-shelf inventories & post variance adjustments"), this));
    layout->addWidget(m_pages, 1);

    auto* start = new FloatingActionButton(QStringLiteral("add"), QStringLiteral("Start Count"), this);
    start->setObjectName(QStringLiteral("start_stock_count_fab"));
    connect(start, &QPushButton::clicked, this, [this] { detach(startCount()); });
    disableWhileInFlight(start, m_start);

    applyState();
    detach(load());
}

QCoro::Task<> StockCountHistoryScreen::load()
{
    co_await m_load.load(StockCountApi(m_services.apiClient()).list(), [this](std::vector<StockCountSummary> found) {
        m_counts = std::move(found);
        m_rows.show(m_counts, [this](const StockCountSummary& count) {
            auto* row = new StockCountHistoryRow(count, m_rowsHolder);
            connect(row, &TappableCard::tapped, this, [this, id = count.id] { detach(openCount(id)); });
            return row;
        });
    });
}

QCoro::Task<> StockCountHistoryScreen::startCount()
{
    QPointer<StockCountHistoryScreen> self(this);
    ApiClient& api = m_services.apiClient();
    const std::optional<StartCountResult> chosen = co_await askPending(
        this, m_start, [this, &api](std::optional<StartCountResult> kept) { return askStartCount(this, api, kept); });
    if (!chosen)
        co_return;
    std::optional<PendingSend> sending = m_start.send(*chosen);
    if (!sending)
        co_return;
    QCoro::Task<QString> request = StockCountApi(api).startCount(chosen->countMode, chosen->locationId, sending->key());
    QCoro::Task<std::optional<SentWrite<QString>>> kept = sendKept(this, std::move(*sending), std::move(request));
    const std::optional<SentWrite<QString>> sent = co_await std::move(kept);
    if (!sent)
        co_return;
    if (Navigator::stillOpen(self)) {
        if (sent->reply) {
            co_await openCount(*sent->reply);
            co_return;
        }
        // Started, but which count is not known: the register lists it.
        const Reload reload = [this] { return load(); };
        co_await reportThenReload(QStringLiteral("Stock count started"), reload);
    }
}

QCoro::Task<> StockCountHistoryScreen::openCount(QString countId)
{
    QPointer<StockCountHistoryScreen> self(this);
    co_await Navigator::pushOnRoot(new StockCountScreen(m_services, countId));
    if (Navigator::stillOpen(self))
        co_await load();
}

void StockCountHistoryScreen::applyState()
{
    showLoadPage(m_pages, {historySpinnerPage, historyErrorPage, historyEmptyPage, historyListPage}, m_error, m_load,
                 !m_counts.empty());
}

}  // namespace trovel
