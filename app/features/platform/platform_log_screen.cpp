/*
 * Runs the part the log screens have in common: filter card, date range, list, pager and detail
 * navigation. A subclass adds its own filters and calls start(); every later load goes through
 * load(), which asks the subclass's fetchPage for a page and puts its cards in the list. m_offset
 * is the page asked for, while m_shownOffset and m_shownCount describe the page on screen, so the
 * two can differ while a load runs or after it fails. Filter changes go back to the first page and
 * empty the list before loading.
 */
#include "features/platform/platform_log_screen.h"

#include "core/async/detach.h"
#include "core/format/date_format.h"
#include "core/layout/responsive_context.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/time/clock.h"
#include "core/ui/date_picker.h"
#include "core/ui/navigator.h"
#include "core/widgets/card_frame.h"
#include "core/widgets/empty_state.h"
#include "core/widgets/flow_layout.h"
#include "core/widgets/icon_font.h"
#include "core/widgets/icon_tool_button.h"
#include "core/widgets/page_stepper.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

namespace trovel {

namespace {

constexpr int maxColumnWidth = 1200;
// Kept in 64 bits so the day arithmetic in pickableDays is done in the type addSecs takes.
constexpr qint64 daySeconds = 24 * 60 * 60;
constexpr qint64 pickableDaysBack = 1095;

// The content follows the width of the area, which is why the horizontal bar can be switched off.
// The area takes ownership of the content.
QScrollArea* scrolling(QWidget* content, const QString& key)
{
    auto* area = new QScrollArea;
    area->setObjectName(key);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidget(content);
    return area;
}

}  // namespace

// Builds the frame but loads nothing: fetchPage is virtual and the subclass does not exist yet.
// m_family must be set before filterCard() and pager(), which read its key prefix.
PlatformLogScreen::PlatformLogScreen(PlatformApiClient& client, LogFamily family, QWidget* parent)
    : QWidget(parent)
    , m_client(client)
    , m_family(std::move(family))
{
    const QString& prefix = m_family.keyPrefix;
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* column = new QWidget;
    column->setMaximumWidth(maxColumnWidth);
    outer->addWidget(column, 1);
    auto* rows = new QVBoxLayout(column);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);

    m_filterCard = filterCard();
    rows->addWidget(m_filterCard);

    auto* empty = new EmptyState(m_family.emptyIcon, m_family.emptyIconColor, m_family.emptyText);
    auto* cards = new QWidget;
    m_cards = new QVBoxLayout(cards);
    m_cards->setSpacing(10);
    // This stretch stays the last item for good. It keeps a short list at the top, and showPage
    // inserts the cards ahead of it.
    m_cards->addStretch(1);
    LoadViewParts parts;
    parts.failureKey = prefix + QStringLiteral("error");
    parts.content = scrolling(cards, prefix + QStringLiteral("list"));
    parts.empty = scrolling(empty, prefix + QStringLiteral("empty"));
    parts.running = LoadRunning::bar;
    parts.barKey = prefix + QStringLiteral("progress");
    m_view = new LoadView(this, parts);
    // Counts the cards on screen, not m_total, which clearPage keeps while the list is empty.
    m_view->setHasContent([this] { return m_shownCount > 0; });
    m_view->onRetry([this] { return load(); });
    m_view->onShown([this] { showPager(); });
    rows->addWidget(m_view, 1);

    m_pager = pager();
    rows->addWidget(m_pager);

    auto* refresh = new QShortcut(QKeySequence::Refresh, this);
    // Limits the refresh key to when the focus is in this screen or one of its children.
    refresh->setContext(Qt::WidgetWithChildrenShortcut);
    connect(refresh, &QShortcut::activated, this, [this] { detach(load()); });
}

// Reaches from 1095 days back to tomorrow. Both ends are moved in seconds from the current moment
// and only then cut to a date.
std::pair<QDate, QDate> PlatformLogScreen::pickableDays()
{
    const QDateTime now = Clock::now();
    return {now.addSecs(-pickableDaysBack * daySeconds).date(), now.addSecs(daySeconds).date()};
}

// To be called before start(), which appends the two date buttons after whatever is already there.
void PlatformLogScreen::addFilter(QWidget* control)
{
    m_filters->addWidget(control);
}

// Called once, at the end of the subclass's constructor. Both date buttons must exist before
// showDates() writes their texts, and the first load comes last, when all the filters are in
// place.
void PlatformLogScreen::start()
{
    const QString& prefix = m_family.keyPrefix;
    const auto chip = [this](const QString& key, bool from) {
        auto* button = new QPushButton;
        button->setObjectName(key);
        button->setIcon(IconFont::icon(QStringLiteral("calendar_today"), AppColors::secondaryText, 16));
        button->setCursor(Qt::PointingHandCursor);
        connect(button, &QPushButton::clicked, this, [this, from] { detach(pickFilterDate(from)); });
        m_filters->addWidget(button);
        return button;
    };
    m_fromChip = chip(prefix + QStringLiteral("filter_from_date"), true);
    m_toChip = chip(prefix + QStringLiteral("filter_to_date"), false);
    showDates();
    detach(load());
}

// Leaves m_filters empty for addFilter and start() to fill. The outer frame exists for its
// margins, which resizeEvent sets through its layout.
QWidget* PlatformLogScreen::filterCard()
{
    const QString& prefix = m_family.keyPrefix;
    auto* frame = new QWidget;
    auto* inset = new QVBoxLayout(frame);
    auto* card = new CardFrame;
    inset->addWidget(card);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(14, 14, 14, 12);
    column->setSpacing(10);

    auto* fields = new QWidget;
    m_filters = new FlowLayout(fields, 10);
    column->addWidget(fields);

    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    auto* refresh = iconToolButton(QStringLiteral("refresh"), QStringLiteral("Refresh"), prefix + QStringLiteral("refresh"));
    connect(refresh, &QToolButton::clicked, this, [this] { detach(load()); });
    actions->addWidget(refresh);
    auto* clear = new QPushButton(QStringLiteral("Clear"));
    clear->setObjectName(prefix + QStringLiteral("clear_filters"));
    AppTheme::setKind(clear, Kind::text);
    connect(clear, &QPushButton::clicked, this, &PlatformLogScreen::clearFilters);
    actions->addWidget(clear);
    auto* apply = new QPushButton(QStringLiteral("Apply Filters"));
    apply->setObjectName(prefix + QStringLiteral("apply_filters"));
    AppTheme::setKind(apply, Kind::filled);
    connect(apply, &QPushButton::clicked, this, &PlatformLogScreen::applyFilters);
    actions->addWidget(apply);
    column->addLayout(actions);
    return frame;
}

PageStepper* PlatformLogScreen::pager()
{
    auto* stepper = new PageStepper(m_family.keyPrefix, pageSize);
    stepper->setContentsMargins(16, 6, 16, 8);
    connect(stepper, &PageStepper::pageWanted, this, &PlatformLogScreen::changePage);
    return stepper;
}

// Loads the page at m_offset. The local flag may be captured by reference because it sits in this
// coroutine's frame, which lasts until the awaited load has finished.
QCoro::Task<> PlatformLogScreen::load()
{
    bool pastTheEnd = false;
    co_await m_view->load(fetchPage(m_offset, m_from, m_to), [this, &pastTheEnd](LogPage page) {
        // Past the end once the filters narrowed the list: go to the last page that has entries.
        const int lastOffset = page.total > 0 ? int((page.total - 1) / pageSize) * pageSize : 0;
        // With 20 a page, offset 60 and a total now down to 45, the last page starts at 44 / 20 ×
        // 20 = 40, so 40 is loaded instead. Asking for a smaller offset each time makes the
        // repeats end; a total of 0 is shown as an empty page.
        pastTheEnd = page.cards.empty() && page.total > 0 && lastOffset < m_offset;
        if (pastTheEnd)
            m_offset = lastOffset;
        else
            showPage(std::move(page));
    });
    // Repeated only after the first load is complete, not from inside its callback.
    if (pastTheEnd)
        co_await load();
}

// The old cards stay up while the next page loads; only a filter change clears them first.
void PlatformLogScreen::changePage(int offset)
{
    m_offset = offset;
    detach(load());
}

// An offset counted under the old filters means nothing under the new ones, so the list starts
// again at the first page. The old cards go at once, as they may not match any more.
void PlatformLogScreen::applyFilters()
{
    m_offset = 0;
    clearPage();
    detach(load());
}

// Loads by itself, so Apply is not needed afterwards. The dates belong to this class and are reset
// here, next to the subclass's own controls.
void PlatformLogScreen::clearFilters()
{
    resetFilters();
    m_from.reset();
    m_to.reset();
    showDates();
    m_offset = 0;
    clearPage();
    detach(load());
}

void PlatformLogScreen::openDetail(QWidget* page)
{
    detach(Navigator::pushOnRoot(page));
}

// Only stores the day and updates the button; no load is started here.
QCoro::Task<> PlatformLogScreen::pickFilterDate(bool from)
{
    // The screen can be destroyed while the picker is open. After the wait no member may be
    // touched until this pointer has been tested.
    QPointer<PlatformLogScreen> self(this);
    const std::optional<QDateTime>& current = from ? m_from : m_to;
    const auto [first, last] = pickableDays();
    const QDate initial = current ? current->date() : Clock::today();
    const std::optional<QDate> picked = co_await pickDate(this, initial, first, last);
    if (!self || !picked)
        co_return;
    // The range takes in whole days: the start is set to 00:00:00 and the end to 23:59:59, so the
    // same day picked twice covers that day.
    if (from)
        m_from = QDateTime(*picked, QTime(0, 0));
    else
        m_to = QDateTime(*picked, QTime(23, 59, 59));
    showDates();
}

void PlatformLogScreen::showDates()
{
    m_fromChip->setText(m_from ? formatDate(m_from->date()) : QStringLiteral("From"));
    m_toChip->setText(m_to ? formatDate(m_to->date()) : QStringLiteral("To"));
}

// Replaces the cards and records what is now on screen. The entries of page.cards are builders, so
// the widgets are only created here, once the old ones are deleted.
void PlatformLogScreen::showPage(LogPage page)
{
    m_total = page.total;
    m_shownOffset = m_offset;
    m_shownCount = int(page.cards.size());
    // Stops at one item, which is the closing stretch. takeAt only detaches the item, so both the
    // widget and the item have to be deleted here.
    while (m_cards->count() > 1) {
        QLayoutItem* item = m_cards->takeAt(0);
        delete item->widget();
        delete item;
    }
    for (std::size_t i = 0; i < page.cards.size(); ++i)
        m_cards->insertWidget(int(i), page.cards[i]());
}

// Shows a page without cards, which sets m_shownCount to 0, and then has the view look at its
// content again.
void PlatformLogScreen::clearPage()
{
    // The total stays, so the pager still reads the page asked for.
    LogPage none{{}, m_total};
    showPage(std::move(none));
    m_view->refresh();
}

// Hidden when the total is 0, as there are no pages to step through.
void PlatformLogScreen::showPager()
{
    m_pager->setVisible(m_total > 0);
    // A page that failed to come stays the page asked for: the pager reads it, and Retry asks for it again.
    m_pager->showPage(m_offset, errorText() ? m_offset : m_shownOffset, m_shownCount, m_total);
}

// The insets are worked out again at every size change, because they depend on the width class the
// screen falls into.
void PlatformLogScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const ResponsiveContext context(this);
    const int filterInset = context.responsive(16, 12);
    m_filterCard->layout()->setContentsMargins(filterInset, filterInset, filterInset, 8);
    const int listInset = context.responsive(24, 16);
    m_cards->setContentsMargins(listInset, 8, listInset, 16);
}

}  // namespace trovel
