/*
 * Shows the dashboard overview as one scrolling column of cards, loaded on first show and again by
 * the refresh button, F5 or a retry. Each of these runs load, which gives the load view a fetch
 * and a function that stores the result in m_overview before showOverview builds a new column from
 * it. m_overview is empty until a first result arrives, and both the view's content check and the
 * refresh button's state depend on it.
 */
#include "features/dashboard/analytics_dashboard_screen.h"

#include "core/api/api_error.h"
#include "core/async/detach.h"
#include "core/json/read_error.h"
#include "core/services/app_services.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/ui/first_show.h"
#include "core/ui/navigator.h"
#include "core/widgets/screen_title_bar.h"
#include "features/dashboard/dashboard_overview_api.h"
#include "features/dashboard/insight_card.h"
#include "features/dashboard/overview_cards.h"

#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace trovel {

namespace {

// The overview, a failure other than the server's refusal reading as one of the dashboard's.
QCoro::Task<DashboardOverview> fetchOverview(ApiClient* api)
{
    try {
        co_return co_await DashboardOverviewApi(*api).fetch();
    } catch (const ApiError&) {
        // The server's refusal passes on unchanged, ahead of the wider handler that would reword
        // it as a ReadError.
        throw;
    } catch (const std::exception& error) {
        throw ReadError(std::string("Could not load the dashboard: ") + error.what());
    }
}

}  // namespace

AnalyticsDashboardScreen::AnalyticsDashboardScreen(AppServices& services, QWidget* parent)
    : QWidget(parent), m_services(services)
{
    AppTheme::fillBackground(this);
    auto* title = new ScreenTitleBar(QStringLiteral("Analytics Dashboard"), this);
    m_refresh = title->addAction(QStringLiteral("refresh"), QStringLiteral("Refresh"),
                                 QStringLiteral("dashboard_refresh_button"));
    connect(m_refresh, &QToolButton::clicked, this, [this] { detach(load()); });
    // F5 is the refresh button's key, held back like the button while a load runs.
    connect(new QShortcut(QKeySequence::Refresh, this), &QShortcut::activated, this, [this] {
        if (!m_view->isLoading())
            detach(load());
    });

    m_content = new QScrollArea;
    m_content->setObjectName(QStringLiteral("dashboard_content"));
    m_content->setFrameShape(QFrame::NoFrame);
    m_content->setWidgetResizable(true);
    m_content->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_content->viewport()->setAutoFillBackground(false);
    LoadViewParts parts;
    parts.failureKey = QStringLiteral("dashboard_error");
    parts.content = m_content;
    parts.failureLook = FailureLook{QStringLiteral("error_outline"), AppColors::error, true};
    m_view = new LoadView(this, parts, this);
    // Content counts as present once an overview has been stored; later loads replace it but
    // nothing here clears it.
    m_view->setHasContent([this] { return m_overview.has_value(); });
    m_view->onRetry([this] { return load(); });
    m_view->onShown([this] { showRefreshEnabled(); });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(title);
    column->addWidget(m_view, 1);
    // This has to follow the creation of m_view, which it reads. With no overview and no error
    // yet, the button starts disabled.
    showRefreshEnabled();
    // Loading waits for the first show, so a screen that is built but not shown sends no request.
    onFirstShow(this, [this] { detach(load()); });
}

QCoro::Task<> AnalyticsDashboardScreen::load()
{
    const auto apply = [this](DashboardOverview overview) {
        // The overview must be stored first, because showOverview reads it from m_overview.
        m_overview = std::move(overview);
        showOverview();
    };
    co_await m_view->load(fetchOverview(&m_services.apiClient()), apply);
}

void AnalyticsDashboardScreen::showRefreshEnabled()
{
    // Until the first load begins the screen already reads as loading.
    const bool loading = m_view->isLoading() || (!m_overview && !m_view->errorText());
    m_refresh->setEnabled(!loading);
}

void AnalyticsDashboardScreen::showOverview()
{
    // Read before the old column is removed, as the scroll bar's range and value change with the
    // content.
    const int scrolled = m_content->verticalScrollBar()->value();
    auto* holder = new QWidget;
    holder->setAutoFillBackground(false);
    auto* rows = new QVBoxLayout(holder);
    rows->setContentsMargins(16, 16, 16, 24);
    rows->setSpacing(20);
    // Dereferenced without a check: call this method only once m_overview is set.
    const DashboardOverview& overview = *m_overview;
    rows->addWidget(new KpiGrid(overview, holder));
    rows->addWidget(salesTrendCard(overview, holder));
    rows->addWidget(paymentMixCard(overview, holder));
    rows->addWidget(stockHealthCard(overview, holder));
    rows->addWidget(bestSellersCard(overview, holder));
    rows->addWidget(new BalanceCards(overview, holder));
    rows->addWidget(recentActivityCard(overview, holder));
    rows->addStretch();
    // takeWidget gives the old column back to the caller, so it is deleted here or each reload
    // would leak one. On the first load it returns null, which delete ignores.
    delete m_content->takeWidget();
    // The scroll area owns the holder from here on, and the cards go with it as its children.
    m_content->setWidget(holder);
    // Once the new column is laid out, the reload keeps its place.
    QTimer::singleShot(0, m_content, [content = m_content, scrolled] { content->verticalScrollBar()->setValue(scrolled); });
}

}  // namespace trovel
