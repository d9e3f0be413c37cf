#pragma once

#include "core/widgets/row_focus.h"

#include <QBoxLayout>
#include <QPointer>
#include <QWidget>

#include <utility>
#include <vector>

namespace trovel {

// The rows of one list, one widget per record, at the head of a box layout (what follows them,
// such as a closing stretch, stays). A record shown again unchanged keeps its row, so a reload
// leaves focus and scroll where the user had them; a new or changed record gets a new row in
// its place.
template <class Record>
class RowsInPlace {
public:
    RowsInPlace() = default;
    explicit RowsInPlace(QBoxLayout* layout) : m_layout(layout) {}

    // make builds the row of one record, a child of the layout's widget. With reuse false every
    // row is made anew, for rows that show more than their record.
    template <class Make>
    void show(const std::vector<Record>& records, Make make, bool reuse = true)
    {
        std::vector<Shown> before = std::exchange(m_shown, {});
        for (const Shown& old : before) {
            if (old.row)
                m_layout->removeWidget(old.row);
        }
        for (const Record& record : records) {
            QWidget* row = nullptr;
            for (Shown& old : before) {
                if (reuse && old.row && old.record == record) {
                    row = old.row;
                    old.row = nullptr;
                    break;
                }
            }
            const bool made = !row;
            if (made)
                row = make(record);
            m_layout->insertWidget(static_cast<int>(m_shown.size()), row);
            // At once, not on the layout's next turn, so the list is never seen without it.
            if (made)
                row->show();
            m_shown.push_back({record, row});
        }
        // A row that goes may hold the control whose signal led here: it leaves the list at once
        // and is deleted later.
        for (const Shown& old : before) {
            if (old.row) {
                old.row->hide();
                old.row->setParent(nullptr);
                old.row->deleteLater();
            }
        }
    }

    // show, with the keyboard focus kept on the row of the same record id, or on its neighbour
    // when that row has gone.
    template <class Make>
    void showKeepingFocus(const std::vector<Record>& records, Make make, bool reuse = true)
    {
        const RowFocus focus = rowFocusIn(rows(), keys());
        show(records, std::move(make), reuse);
        restoreRowFocus(focus, rows(), keys());
    }

    // The rows on view, in order.
    std::vector<QWidget*> rows() const
    {
        std::vector<QWidget*> shown;
        shown.reserve(m_shown.size());
        for (const Shown& entry : m_shown)
            shown.push_back(entry.row);
        return shown;
    }

private:
    std::vector<QString> keys() const
    {
        std::vector<QString> ids;
        ids.reserve(m_shown.size());
        for (const Shown& entry : m_shown)
            ids.push_back(entry.record.id);
        return ids;
    }

    struct Shown {
        Record record;
        QPointer<QWidget> row;
    };

    QBoxLayout* m_layout = nullptr;
    std::vector<Shown> m_shown;
};

}  // namespace trovel
