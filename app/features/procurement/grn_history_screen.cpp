/*
 * Lists posted notes under a search field, with a banner that counts the rows on display.
 * SearchedList drives the work: it takes the query from the field, calls fetchGrns() for the
 * records and makeRow() for each row's widget, then runs the onShown handler that updates the
 * count. A chosen row goes through open(), which pushes a detail screen on the navigator.
 */
#include "features/procurement/grn_history_screen.h"

#include "core/api/api_client.h"
#include "core/async/detach.h"
#include "core/services/app_services.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/ui/navigator.h"
#include "core/widgets/app_decorations.h"
#include "core/widgets/counted_banner.h"
#include "core/widgets/screen_title_bar.h"
#include "core/widgets/search_field.h"
#include "features/procurement/grn_detail_screen.h"
#include "features/procurement/grn_history_row.h"
#include "features/procurement/procurement_api.h"

#include <QLabel>
#include <QVBoxLayout>

namespace trovel {

namespace {

CountedBannerLook intakeBannerLook()
{
    CardOptions card;
    card.color = AppColors::onPrimaryContainer;
    card.border = BorderSide{AppColors::onPrimaryContainer, 0};
    // The values fill CountedBannerLook by position, so they must keep the order of its fields.
    return {QStringLiteral("grn_history_banner"),
            QStringLiteral("grn_history_count"),
            QStringLiteral("inventory"),
            QStringLiteral("GRN Intake Register"),
            QStringLiteral("Chronological goods receipt history & receiving logs"),
            AppDecorations::card(card),
            AppColors::onPrimary};
}

}  // namespace

GrnHistoryScreen::GrnHistoryScreen(AppServices& services, QWidget* parent) : QWidget(parent), m_services(services)
{
    AppTheme::fillBackground(this);

    auto* top = new QVBoxLayout;
    top->setContentsMargins(16, 16, 16, 8);
    top->setSpacing(12);
    // countedBanner() sets m_count, which has no value before this call; the uses of the count
    // label below depend on it coming first.
    top->addWidget(countedBanner(intakeBannerLook(), m_count, this));
    m_field = new SearchField(QStringLiteral("grn_history_search_field"),
                              QStringLiteral("Search by GRN no. or supplier name"), this,
                              QStringLiteral("grn_history_search_clear"));
    top->addWidget(m_field);

    SearchResultsLook look;
    look.namePrefix = QStringLiteral("grn_history");
    look.accent = AppColors::primary;
    look.track = AppColors::primaryContainer;
    look.errorTopMargin = 8;
    look.rowMargins = QMargins(16, 8, 16, 16);
    look.emptyIcon = QStringLiteral("inventory");
    look.emptyText = QStringLiteral("No GRNs found");
    m_list = new SearchedList<GRNSummary>(
        this, m_field, look, searchDelayMs, [this](QString query) { return fetchGrns(std::move(query)); },
        [this](const GRNSummary& grn, QWidget* parent) { return makeRow(grn, parent); });
    // The number is that of the records held by the list, so 12 rows read "12 logged". A search
    // that succeeds with no match keeps the label visible at "0 logged".
    m_list->onShown([this] {
        showCount(m_count, QString::number(m_list->records().size()) + QStringLiteral(" logged"));
        // A failed search shows no rows: no count stands for them.
        m_count->setVisible(!m_list->records().empty() || !m_list->errorText());
    });
    // Stands until the first search is shown.
    showCount(m_count, QStringLiteral("0 logged"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new ScreenTitleBar(QStringLiteral("GRN History"), this));
    layout->addLayout(top);
    layout->addWidget(m_list, 1);

    // Focus given to the screen goes to the search field, ready for typing.
    setFocusProxy(m_field);
    // Lists at once without the typing delay. It comes after onShown() so that the first result
    // also updates the count.
    detach(m_list->search());
}

// The query is taken by value, so it lives in the coroutine's frame while the request is pending
// and does not depend on the caller's string.
QCoro::Task<std::vector<GRNSummary>> GrnHistoryScreen::fetchGrns(QString query)
{
    co_return co_await GRNHistoryApi(m_services.apiClient()).list(query);
}

QWidget* GrnHistoryScreen::makeRow(const GRNSummary& grn, QWidget* parent)
{
    auto* row = new GrnHistoryRow(grn, parent);
    connect(row, &GrnHistoryRow::chosen, this, &GrnHistoryScreen::open);
    return row;
}

void GrnHistoryScreen::open(const QString& grnId)
{
    Navigator* navigator = Navigator::root();
    // A tap that arrives while another screen is on top is ignored, so it cannot stack a second
    // detail screen over the first.
    if (!navigator || navigator->current() != this)
        return;
    // Nothing comes back from the detail, and the list stays as it is.
    detach(navigator->push(new GrnDetailScreen(m_services, grnId)));
}

}  // namespace trovel
