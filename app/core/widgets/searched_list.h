#pragma once

#include "core/ui/latest_load.h"
#include "core/ui/route_timer.h"
#include "core/widgets/rows_in_place.h"
#include "core/widgets/search_results_panel.h"

#include <QCoro/QCoroTask>
#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace trovel {

// The whole life of a searched list under its screen's field: a search delayMs after the last
// change of the field, only the latest reply shown, a failure shown with "Retry" where a retry may
// help (never the empty state while it stands, nor the rows of another query), unchanged rows kept
// across a reload, and the keyboard focus kept on the same row, or on its neighbour when that row
// has gone. Record has an id and compares with ==.
// The screen starts the first search (search()) when it wants the list.
template <class Record>
class SearchedList : public SearchResultsPanel {
public:
    // Answers the records matching a query; the screen's own coroutine, so what it awaits lives
    // as long as the search.
    using Fetch = std::function<QCoro::Task<std::vector<Record>>(QString query)>;
    // Builds the row of one record under parent.
    using MakeRow = std::function<QWidget*(const Record& record, QWidget* parent)>;

    // field may be null for a list without one; the list is a child of screen.
    SearchedList(QWidget* screen, QLineEdit* field, const SearchResultsLook& look, int delayMs, Fetch fetch,
                 MakeRow makeRow)
        : SearchResultsPanel(look, screen)
        , m_field(field)
        , m_fetch(std::move(fetch))
        , m_makeRow(std::move(makeRow))
        , m_load(screen, [this] { showLoadState(); })
        , m_rows(rowsLayout())
        , m_delay(new QTimer(this))
    {
        runWhileOpen(m_delay, screen, delayMs, [this] { startSearch(search()); });
        if (m_field)
            connect(m_field, &QLineEdit::textChanged, this, [this] { m_delay->start(); });
        connect(this, &SearchResultsPanel::retryClicked, this, [this] { startSearch(searchFor(true)); });
        showLoadState();
    }

    const std::vector<Record>& records() const { return m_records; }
    bool isLoading() const { return m_load.isLoading(); }
    const std::optional<QString>& errorText() const { return m_load.errorText(); }

    // Searches the field's text at once (a pending delay is dropped); answers whether its reply
    // was shown. Its failure takes the rows away: they answered another query, or other filters.
    QCoro::Task<bool> search() { return searchFor(false); }

    // search as a reload after a change, whose failure the list shows above the rows it keeps
    // while the field still holds their query.
    QCoro::Task<> reload() { co_await searchFor(true); }

    // Builds every row again, for rows that show more than their record.
    void remakeRows() { placeRows(false); }

    // Awaited after each search whose reply was shown, for what the rows show beside their records.
    void afterEachSearch(std::function<QCoro::Task<>()> followUp) { m_followUp = std::move(followUp); }

    // Called after every change of what the list shows, for the screen's counts and actions.
    void onShown(std::function<void()> shown) { m_shown = std::move(shown); }

private:
    QCoro::Task<bool> searchFor(bool sameQueryKeepsRows)
    {
        m_delay->stop();
        const QString query = m_field ? m_field->text() : QString();
        m_rowsOutlastFailure = sameQueryKeepsRows && query == m_rowsQuery;
        const quint64 request = m_load.begin();
        QCoro::Task<std::vector<Record>> reply = m_fetch(query);
        const bool shown = co_await m_load.settle(request, std::move(reply), [this, query](std::vector<Record> found) {
            m_rowsQuery = query;
            showRecords(std::move(found));
        });
        if (shown && m_followUp) {
            const std::function<QCoro::Task<>()> followUp = m_followUp;
            co_await followUp();
        }
        co_return shown;
    }

    void showRecords(std::vector<Record> found)
    {
        m_records = std::move(found);
        placeRows(true);
    }

    void placeRows(bool reuse)
    {
        m_rows.showKeepingFocus(
            m_records, [this](const Record& record) { return m_makeRow(record, rowsHolder()); }, reuse);
    }

    void showLoadState()
    {
        // Rows that no longer answer what was asked must not stay there to be chosen.
        if (m_load.errorText() && !m_rowsOutlastFailure && !m_records.empty())
            showRecords({});
        showState(m_load.isLoading(), m_load.errorText(), m_load.retryMayHelp(), !m_records.empty());
        if (m_shown)
            m_shown();
    }

    QLineEdit* m_field;
    Fetch m_fetch;
    MakeRow m_makeRow;
    std::function<void()> m_shown;
    std::function<QCoro::Task<>()> m_followUp;
    std::vector<Record> m_records;
    QString m_rowsQuery;  // the field's text the rows answer
    bool m_rowsOutlastFailure = false;  // whether the latest search's failure keeps the rows
    LatestLoad m_load;
    RowsInPlace<Record> m_rows;
    QTimer* m_delay;
};

}  // namespace trovel
