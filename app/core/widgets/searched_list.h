#pragma once

#include "core/theme/app_colors.h"
#include "core/ui/load_view.h"
#include "core/ui/route_timer.h"
#include "core/widgets/rows_in_place.h"
#include "core/widgets/search_results_look.h"
#include "core/widgets/scrolling_column.h"

#include <QCoro/QCoroTask>
#include <QColor>
#include <QLineEdit>
#include <QMargins>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace trovel {

// The parts of a searched list that do not depend on its record type; used alone by a list that
// places its own rows, as the counter's catalogue of product cards.
class SearchedListBase : public LoadView {
    Q_OBJECT
public:
    SearchedListBase(QWidget* screen, const SearchResultsLook& look, ScrollingColumn column);

    // The parent of the rows, and the column they stand in (a closing stretch follows them).
    QWidget* rowsHolder() const { return m_column.holder; }
    QVBoxLayout* rowsLayout() const { return m_column.rows; }
    QScrollArea* listArea() const { return m_column.area; }
    // For a list whose empty text follows what was searched.
    void setEmptyText(const QString& text);

protected:
    // Starts a search nobody awaits, its failure going to the uncaught-error hook.
    static void startSearch(QCoro::Task<bool> search);

private:
    ScrollingColumn m_column;
    QLabel* m_emptyText;
};

// A load view of widget rows under its screen's field: a search delayMs after the last change of the
// field, unchanged rows kept across a reload, and the keyboard focus kept on the same row, or on its
// neighbour when that row has gone. A failed search leaves no row of an earlier query to choose.
// Record has an id and compares with ==. The screen starts the first search (search()) when it wants the list.
template <class Record>
class SearchedList : public SearchedListBase {
public:
    // Answers the records matching a query; the screen's own coroutine, so what it awaits lives
    // as long as the search.
    using Fetch = std::function<QCoro::Task<std::vector<Record>>(QString query)>;
    // Builds the row of one record under parent.
    using MakeRow = std::function<QWidget*(const Record& record, QWidget* parent)>;

    // field may be null for a list without one; the list is a child of screen.
    SearchedList(QWidget* screen, QLineEdit* field, const SearchResultsLook& look, int delayMs, Fetch fetch,
                 MakeRow makeRow)
        : SearchedListBase(screen, look, makeScrollingColumn(nullptr, look.rowMargins, 10))
        , m_field(field)
        , m_fetch(std::move(fetch))
        , m_makeRow(std::move(makeRow))
        , m_rows(rowsLayout())
        , m_delay(new QTimer(this))
    {
        rowsLayout()->addStretch(1);
        runWhileOpen(m_delay, screen, delayMs, [this] { startSearch(search()); });
        if (m_field)
            connect(m_field, &QLineEdit::textChanged, this, [this] { m_delay->start(); });
        setHasContent([this] { return !m_records.empty(); });
        onRetry([this]() -> QCoro::Task<> { co_await searchFor(true); });
    }

    const std::vector<Record>& records() const { return m_records; }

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

private:
    QCoro::Task<bool> searchFor(bool sameQueryKeepsRows)
    {
        const QPointer<SearchedListBase> self(this);
        m_delay->stop();
        const QString query = m_field ? m_field->text() : QString();
        const bool keepRows = sameQueryKeepsRows && query == m_rowsQuery;
        const quint64 request = begin();
        QCoro::Task<std::vector<Record>> reply = m_fetch(query);
        const bool shown = co_await settle(request, std::move(reply), [this, query](std::vector<Record> found) {
            m_rowsQuery = query;
            showRecords(std::move(found));
        });
        // Rows that no longer answer what was asked must not stay there to be chosen.
        if (self && isLatest(request) && errorText() && !keepRows && !m_records.empty()) {
            showRecords({});
            refresh();
        }
        if (self && shown && m_followUp) {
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

    QLineEdit* m_field;
    Fetch m_fetch;
    MakeRow m_makeRow;
    std::function<QCoro::Task<>()> m_followUp;
    std::vector<Record> m_records;
    QString m_rowsQuery;  // the field's text the rows answer
    RowsInPlace<Record> m_rows;
    QTimer* m_delay;
};

}  // namespace trovel
