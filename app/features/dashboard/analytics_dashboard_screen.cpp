#include "features/dashboard/analytics_dashboard_screen.h"

#include "core/api/api_error.h"
#include "core/async/detach.h"
#include "core/json/read_error.h"
#include "core/services/app_services.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/ui/load_page.h"
#include "core/ui/navigator.h"
#include "core/widgets/error_box.h"
#include "core/widgets/icon_tile.h"
#include "core/widgets/screen_title_bar.h"
#include "core/widgets/spinner.h"
#include "features/dashboard/dashboard_overview_api.h"
#include "features/dashboard/insight_card.h"
#include "features/dashboard/overview_cards.h"

#include <QPointer>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace trovel {

namespace {

enum AnalyticsPage { analyticsSpinnerPage, analyticsErrorPage, analyticsContentPage };

// The overview, a failure other than the server's refusal reading as one of the dashboard's.
QCoro::Task<DashboardOverview> fetchOverview(ApiClient* api)
{
    try {
        co_return co_await DashboardOverviewApi(*api).fetch();
    } catch (const ApiError&) {
        throw;
    } catch (const std::exception& error) {
        throw ReadError(std::string("Could not load the dashboard: ") + error.what());
    }
}

}  // namespace

AnalyticsDashboardScreen::AnalyticsDashboardScreen(AppServices& services, QWidget* parent)
    : QWidget(parent), m_services(services), m_load(this, [this] { showState(); }), m_body(new QStackedWidget(this))
{
    AppTheme::fillBackground(this);
    auto* title = new ScreenTitleBar(QStringLiteral("Analytics Dashboard"), this);
    m_refresh = title->addAction(QStringLiteral("refresh"), QStringLiteral("Refresh"),
                                 QStringLiteral("dashboard_refresh_button"));
    connect(m_refresh, &QToolButton::clicked, this, [this] { detach(load()); });
    // F5 is the refresh button's key, held back like the button while a load runs.
    connect(new QShortcut(QKeySequence::Refresh, this), &QShortcut::activated, this, [this] {
        if (!m_load.isLoading())
            detach(load());
    });

    m_body->addWidget(new CentredSpinner(m_body));

    auto* failure = new QWidget(m_body);
    auto* failureColumn = new QVBoxLayout(failure);
    failureColumn->addStretch();
    failureColumn->addWidget(new IconTile(QStringLiteral("error_outline"), AppColors::error, 48, 56), 0,
                             Qt::AlignHCenter);
    m_error = new ErrorBox(QString(), ErrorBox::Retry::offered, failure);
    m_error->setObjectName(QStringLiteral("dashboard_error"));
    connect(m_error, &ErrorBox::retryClicked, this, [this] { detach(load()); });
    failureColumn->addWidget(m_error);
    failureColumn->addStretch();
    m_body->addWidget(failure);

    // A failed reload stands above the figures read before, which stay.
    auto* shown = new QWidget(m_body);
    auto* shownColumn = new QVBoxLayout(shown);
    shownColumn->setContentsMargins(0, 0, 0, 0);
    shownColumn->setSpacing(0);
    m_reloadError = new ErrorBox(QString(), ErrorBox::Retry::offered, shown);
    m_reloadError->setObjectName(QStringLiteral("dashboard_reload_error"));
    connect(m_reloadError, &ErrorBox::retryClicked, this, [this] { detach(load()); });
    auto* reloadErrorRow = new QHBoxLayout;
    reloadErrorRow->setContentsMargins(16, 12, 16, 0);
    reloadErrorRow->addWidget(m_reloadError);
    shownColumn->addLayout(reloadErrorRow);
    m_content = new QScrollArea(shown);
    m_content->setObjectName(QStringLiteral("dashboard_content"));
    m_content->setFrameShape(QFrame::NoFrame);
    m_content->setWidgetResizable(true);
    m_content->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_content->viewport()->setAutoFillBackground(false);
    shownColumn->addWidget(m_content, 1);
    m_body->addWidget(shown);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(title);
    column->addWidget(m_body, 1);
    showState();
}

void AnalyticsDashboardScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_loadedOnce)
        return;
    m_loadedOnce = true;
    detach(load());
}

QCoro::Task<> AnalyticsDashboardScreen::load()
{
    const auto apply = [this](DashboardOverview overview) {
        m_overview = std::move(overview);
        showOverview();
    };
    co_await m_load.load(fetchOverview(&m_services.apiClient()), apply);
}

void AnalyticsDashboardScreen::showState()
{
    // Until the first load begins the screen already reads as loading.
    const bool loading = m_load.isLoading() || (!m_overview && !m_load.errorText());
    m_refresh->setEnabled(!loading);
    // Once read, the overview stays on screen while a reload runs and under its failure.
    const bool shown = m_overview.has_value();
    showLoadPage(m_body,
                 {shown ? analyticsContentPage : analyticsSpinnerPage, shown ? analyticsContentPage : analyticsErrorPage,
                  -1, analyticsContentPage},
                 m_error, m_load, shown);
    showLoadAboveContent(nullptr, m_reloadError, m_load, shown);
}

void AnalyticsDashboardScreen::showOverview()
{
    const int scrolled = m_content->verticalScrollBar()->value();
    auto* holder = new QWidget;
    holder->setAutoFillBackground(false);
    auto* rows = new QVBoxLayout(holder);
    rows->setContentsMargins(16, 16, 16, 24);
    rows->setSpacing(20);
    const DashboardOverview& overview = *m_overview;
    rows->addWidget(new KpiGrid(overview, holder));
    rows->addWidget(salesTrendCard(overview, holder));
    rows->addWidget(paymentMixCard(overview, holder));
    rows->addWidget(stockHealthCard(overview, holder));
    rows->addWidget(bestSellersCard(overview, holder));
    rows->addWidget(new BalanceCards(overview, holder));
    rows->addWidget(recentActivityCard(overview, holder));
    rows->addStretch();
    delete m_content->takeWidget();
    m_content->setWidget(holder);
    // Once the new column is laid out, the reload keeps its place.
    QTimer::singleShot(0, m_content, [content = m_content, scrolled] { content->verticalScrollBar()->setValue(scrolled); });
}

}  // namespace trovel
