/*
 * Fetches the tenants in one request and shows them as figures, a search field and a grid of
 * cards. A load replaces m_tenants, then showTenants rebuilds what derives from it: the figures,
 * the search texts held index for index beside the tenants, and the by-id table the cards are made
 * from. Typing in the search field skips all that and runs just the last step, showFiltered, on
 * the data in memory. The grid works with ids and asks for a card through a callback, so the by-id
 * table must be current before the grid gets its keys.
 */
#include "features/platform/tenant_list_screen.h"

#include "core/async/detach.h"
#include "core/format/number_format.h"
#include "core/layout/responsive_context.h"
#include "core/services/app_services.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/ui/navigator.h"
#include "core/widgets/empty_state.h"
#include "core/widgets/icon_font.h"
#include "core/widgets/search_field.h"
#include "features/platform/create_tenant_screen.h"
#include "features/platform/platform_api.h"
#include "features/platform/tenant_card.h"
#include "features/platform/tenant_card_grid.h"
#include "features/platform/tenant_detail_screen.h"
#include "features/platform/tenant_list_filter.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace trovel {

namespace {

// Page indexes of m_results; the constructor must add the three pages in this same order, since
// showFiltered picks a page by number.
enum TenantResultsPage { resultsCards, resultsNoTenants, resultsNoMatches };

constexpr int pageWidthLimit = 1200;
constexpr int stripHeight = 96;
constexpr int stripCardWidth = 160;

struct FigureLook {
    const char* label;
    const char* icon;
    QRgb color;
    const char* key;
};

// The order is shared with the values array in showTenants, which is matched to the cards by
// index. A new entry here needs a value at the same place there, because that loop runs over the
// cards.
const FigureLook figureLooks[] = {
    {"Total Tenants", "storefront", 0xFF0D9488, "tenant_figure_total"},
    {"Active", "check_circle", 0xFF059669, "tenant_figure_active"},
    {"Suspended", "pause_circle", 0xFFD97706, "tenant_figure_suspended"},
    {"Total Users", "people", 0xFF4F46E5, "tenant_figure_users"},
};

}  // namespace

// Builds the whole page before the first applyWidth, which touches the page, the grid and the
// figure cards and calls front() on m_figures.
TenantListScreen::TenantListScreen(AppServices& services, QWidget* parent)
    : QWidget(parent), m_services(services)
{
    AppTheme::fillBackground(this);
    m_page = new QScrollArea;
    m_page->setObjectName(QStringLiteral("tenant_list_page"));
    m_page->setWidgetResizable(true);
    m_page->setFrameShape(QFrame::NoFrame);
    // A bar that is permanently there keeps the viewport equally wide when a search shortens the
    // page, so the cards do not shift sideways.
    m_page->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* holder = new QWidget(m_page);
    auto* centring = new QHBoxLayout(holder);
    m_column = new QWidget(holder);
    m_column->setMaximumWidth(pageWidthLimit);
    // The two zero stretches share what the column cannot use: it takes the full width up to 1200
    // pixels and sits in the middle beyond that.
    centring->addStretch(0);
    centring->addWidget(m_column, 1);
    centring->addStretch(0);
    auto* column = new QVBoxLayout(m_column);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    m_figureStrip = new QScrollArea(m_column);
    m_figureStrip->setObjectName(QStringLiteral("tenant_figures"));
    m_figureStrip->setWidgetResizable(true);
    m_figureStrip->setFrameShape(QFrame::NoFrame);
    m_figureStrip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* figures = new QWidget(m_figureStrip);
    m_figureRow = new QHBoxLayout(figures);
    m_figureRow->setContentsMargins(0, 0, 0, 0);
    for (const FigureLook& look : figureLooks) {
        auto* card = new TenantFigureCard(QString::fromUtf8(look.label), QString::fromLatin1(look.icon),
                                          QColor::fromRgba(look.color), QString::fromLatin1(look.key), figures);
        m_figureRow->addWidget(card, 1);
        m_figures.push_back(card);
    }
    m_figureStrip->setWidget(figures);
    column->addWidget(m_figureStrip);

    auto* searchRow = new QHBoxLayout;
    searchRow->setSpacing(12);
    m_search = new SearchField(QStringLiteral("tenant_search_field"), QStringLiteral("Search tenants by name or city…"),
                               m_column);
    // The query gets the same lower-casing as the search texts, so typing "CHEN" finds a tenant in
    // Chennai.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_query = tenantQuery(text);
        showFiltered();
    });
    searchRow->addWidget(m_search, 1);
    auto* add = new QPushButton(QStringLiteral("New Tenant"), m_column);
    add->setObjectName(QStringLiteral("add_tenant_fab"));
    AppTheme::setKind(add, Kind::filled);
    add->setIcon(IconFont::icon(QStringLiteral("add"), AppColors::onPrimary, 20));
    connect(add, &QPushButton::clicked, this, [this] { detach(openCreate()); });
    searchRow->addWidget(add);
    column->addLayout(searchRow);

    m_results = new QStackedWidget(m_column);
    // The callback runs whenever the grid wants a card and reads the by-id table as it is at that
    // moment.
    m_grid = new TenantCardGrid([this](const QString& id, QWidget* parent) { return makeCard(id, parent); },
                                m_results);
    m_grid->setObjectName(QStringLiteral("tenant_grid"));
    m_results->addWidget(m_grid);
    m_noTenants = new EmptyState(QStringLiteral("storefront"), QStringLiteral("No tenants yet — create the first one."),
                                 m_results);
    m_noTenants->setObjectName(QStringLiteral("tenant_list_empty"));
    m_results->addWidget(m_noTenants);
    m_noMatches = new EmptyState(QStringLiteral("storefront"), QStringLiteral("No tenants match your search."), m_results);
    m_noMatches->setObjectName(QStringLiteral("tenant_list_no_match"));
    m_results->addWidget(m_noMatches);
    column->addWidget(m_results);
    column->addStretch(1);
    m_page->setWidget(holder);
    m_grid->setScrollArea(m_page);

    // The page holds the list's own empty states: no tenants, or none matching the filter.
    LoadViewParts parts;
    parts.failureKey = QStringLiteral("tenant_list_error");
    parts.content = m_page;
    parts.failureLook = FailureLook{QStringLiteral("error_outline"), AppColors::error, true};
    m_view = new LoadView(this, parts, this);
    m_view->onRetry([this] { return load(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);

    auto* refresh = new QShortcut(QKeySequence::Refresh, this);
    // F5 works while the focus is on this screen or on a widget inside it, such as the search
    // field, and not from elsewhere in the window.
    refresh->setContext(Qt::WidgetWithChildrenShortcut);
    connect(refresh, &QShortcut::activated, this, [this] { detach(load()); });

    applyWidth();
    detach(load());
}

// The tenant data changes inside the callback alone, so until a reply is delivered the previous
// list stays in place. The temporary PlatformApi lives until the whole co_await expression ends,
// across the suspension.
QCoro::Task<> TenantListScreen::load()
{
    co_await m_view->load(PlatformApi(m_services.platformApiClient()).listTenants(),
                          [this](std::vector<TenantSummary> tenants) {
                              // From here until showTenants has rebuilt m_haystacks the two
                              // vectors do not correspond, so nothing may filter in between.
                              m_tenants = std::move(tenants);
                              showTenants();
                          });
}

// Relies on m_haystacks[i] belonging to m_tenants[i]. The pointers lead into m_tenants and dangle
// once a later load replaces it, so callers must not keep them.
std::vector<const TenantSummary*> TenantListScreen::filtered() const
{
    std::vector<const TenantSummary*> passing;
    for (std::size_t i = 0; i < m_tenants.size(); ++i) {
        if (tenantMatches(m_haystacks[i], m_query))
            passing.push_back(&m_tenants[i]);
    }
    return passing;
}

int TenantListScreen::gridColumns() const
{
    return m_grid->columns();
}

// Waits for the create screen to close and reloads if it reports a new tenant. This screen may be
// gone by then, hence the guarded pointer, checked before any member is used.
QCoro::Task<> TenantListScreen::openCreate()
{
    QPointer<TenantListScreen> self(this);
    const Navigator::Result created = co_await Navigator::pushOnRoot(new CreateTenantScreen(m_services));
    // The type is checked first because QVariant converts: a text result such as "abc" would
    // otherwise count as true.
    const bool madeOne = created && created->metaType() == QMetaType::fromType<bool>() && created->toBool();
    if (madeOne && Navigator::stillOpen(self))
        co_await load();
}

// Takes id by value so that the coroutine owns its copy while suspended; the card whose tap
// started it may be deleted meanwhile. The list is reloaded whatever the detail screen returns.
QCoro::Task<> TenantListScreen::openDetail(QString id)
{
    QPointer<TenantListScreen> self(this);
    co_await Navigator::pushOnRoot(new TenantDetailScreen(m_services, id));
    if (Navigator::stillOpen(self))
        co_await load();
}

void TenantListScreen::showTenants()
{
    const TenantFigures figures = tenantFigures(m_tenants);
    const std::int64_t values[] = {figures.tenants, figures.active, figures.suspended, figures.users};
    for (std::size_t i = 0; i < m_figures.size(); ++i)
        m_figures[i]->setValue(intGrouped(values[i]));

    m_haystacks.clear();
    m_haystacks.reserve(m_tenants.size());
    QHash<QString, TenantSummary> byId;
    byId.reserve(qsizetype(m_tenants.size()));
    // m_byId still holds the previous load here, which is what makes the comparison possible. A
    // tenant whose record differs loses its card, so the grid has to ask for a new one; an
    // unchanged or newly seen id needs no forgetting. If an id occurs twice, the later record wins
    // in the table.
    for (const TenantSummary& tenant : m_tenants) {
        m_haystacks.push_back(tenantHaystack(tenant));
        const auto old = m_byId.constFind(tenant.id);
        if (old != m_byId.constEnd() && !(*old == tenant))
            m_grid->forget(tenant.id);
        byId.insert(tenant.id, tenant);
    }
    // Must come before showFiltered, as handing keys to the grid can call makeCard, which reads
    // this table.
    m_byId = std::move(byId);
    showFiltered();
}

void TenantListScreen::showFiltered()
{
    QStringList ids;
    for (const TenantSummary* tenant : filtered())
        ids.append(tenant->id);
    // Noted before the ids are moved away. With no tenants loaded the "none yet" page shows even
    // if a query is typed; with three loaded and none passing, the "no match" page does.
    const bool any = !ids.isEmpty();
    m_grid->setKeys(std::move(ids));
    if (any)
        m_results->setCurrentIndex(resultsCards);
    else
        m_results->setCurrentIndex(m_tenants.empty() ? resultsNoTenants : resultsNoMatches);
}

// The id has to be in m_byId; for an unknown one value() would give a default-constructed record
// and so a blank card.
QWidget* TenantListScreen::makeCard(const QString& id, QWidget* parent)
{
    auto* card = new TenantCard(m_byId.value(id), parent);
    connect(card, &TenantCard::tapped, this, [this, id] { detach(openDetail(id)); });
    return card;
}

void TenantListScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    applyWidth();
}

// Refits the existing widgets to the current width and rebuilds nothing, so it can run on each
// resize.
void TenantListScreen::applyWidth()
{
    const ResponsiveContext context(this);
    const int margin = context.responsive(24, 16);
    m_page->widget()->layout()->setContentsMargins(margin, margin, margin, margin);
    m_grid->setColumns(context.responsive(3, 1, std::optional<int>(2)));

    const bool strip = context.isMobile();
    m_figureRow->setSpacing(strip ? 10 : 14);
    m_figureStrip->setHorizontalScrollBarPolicy(strip ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // A scroll area does not take its height from its content, so it is set here. On mobile four
    // cards of 160 with gaps of 10 need 670 pixels, which the strip scrolls sideways.
    m_figureStrip->setFixedHeight(strip ? stripHeight : m_figures.front()->sizeHint().height());
    for (TenantFigureCard* card : m_figures) {
        if (strip)
            card->setFixedWidth(stripCardWidth);
        else {
            // setFixedWidth sets both the minimum and the maximum, so both must be undone or the
            // cards would stay 160 wide after the window grows.
            card->setMinimumWidth(0);
            card->setMaximumWidth(QWIDGETSIZE_MAX);
        }
    }
}

}  // namespace trovel
