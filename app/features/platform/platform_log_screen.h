#pragma once

#include "core/ui/load_view.h"

#include <QColor>
#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace trovel {

class FlowLayout;
class PageStepper;
class PlatformApiClient;

// One page of a log as the list shows it: a card maker per entry, and the number of matching
// entries on the server.
struct LogPage {
    std::vector<std::function<QWidget*()>> cards;
    std::int64_t total = 0;
};

// The page of a reply (its items and total): card makes the card of each entry.
template <class Reply, class CardMaker>
LogPage logPageOf(const Reply& reply, CardMaker card)
{
    LogPage page{{}, reply.total};
    for (const auto& entry : reply.items)
        page.cards.push_back([entry, card] { return card(entry); });
    return page;
}

// What tells the two logs apart in the shared list.
struct LogFamily {
    QString keyPrefix;  // "audit_log_" or "error_log_"
    QString emptyIcon;
    QColor emptyIconColor;
    QString emptyText;
};

// The shared form of the console's log sections: a filter card with the screen's own fields,
// the From and To dates, "Clear" and "Apply Filters"; a thin progress bar; the entries of the
// page as cards, or the empty state, with a failure's message and "Retry" above them; and a pager
// of 20 a page. Every load reads the filter fields as they stand, applied or not, and only the
// latest load's reply is shown. A page change keeps the entries on view until its reply; filters
// applied or cleared take them away first, since they answered other filters.
class PlatformLogScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int pageSize = 20;

    int offset() const { return m_offset; }
    std::int64_t total() const { return m_total; }
    bool isLoading() const { return m_view->isLoading(); }
    const std::optional<QString>& errorText() const { return m_view->errorText(); }
    const std::optional<QDateTime>& fromDate() const { return m_from; }
    const std::optional<QDateTime>& toDate() const { return m_to; }

    // The first and the last day a date filter may take: from 1095 days before now to one
    // day after it, by the clock.
    static std::pair<QDate, QDate> pickableDays();

    // Pushes an entry's detail page over the console.
    static void openDetail(QWidget* page);

    QCoro::Task<> load();
    void changePage(int offset);
    void applyFilters();
    void clearFilters();

protected:
    PlatformLogScreen(PlatformApiClient& client, LogFamily family, QWidget* parent = nullptr);

    PlatformApiClient& client() const { return m_client; }
    // Adds one of the screen's own filter controls, in order, before the dates.
    void addFilter(QWidget* control);
    // Builds the date chips and starts the first load; the screen's constructor calls it last.
    void start();
    // Asks for the page at the offset with the screen's filters as they stand now.
    virtual QCoro::Task<LogPage> fetchPage(int offset, std::optional<QDateTime> from, std::optional<QDateTime> to) = 0;
    // Puts the screen's own filters back to their first values.
    virtual void resetFilters() = 0;

    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* filterCard();
    PageStepper* pager();
    QCoro::Task<> pickFilterDate(bool from);
    void showDates();
    void showPage(LogPage page);
    void clearPage();
    void showPager();

    PlatformApiClient& m_client;
    LogFamily m_family;
    int m_offset = 0;
    std::int64_t m_total = 0;
    int m_shownOffset = 0;  // of the page on show
    int m_shownCount = 0;
    std::optional<QDateTime> m_from;
    std::optional<QDateTime> m_to;

    QWidget* m_filterCard;
    FlowLayout* m_filters;
    QPushButton* m_fromChip = nullptr;
    QPushButton* m_toChip = nullptr;
    LoadView* m_view;
    QVBoxLayout* m_cards;
    PageStepper* m_pager;
};

}  // namespace trovel
