#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <vector>

namespace trovel {

// Where the keyboard focus stood among the rows of a list, so it can stand there again once the
// rows are rebuilt: the row (by its record's key and its place) and the control within it (by
// its object name).
struct RowFocus {
    int index = -1;  // none when the focus stood outside the rows
    QString key;
    QString controlName;
    QPointer<QWidget> focused;
};

// Where the row of key, which stood at index, stands among keys now: at the same key, else at
// its neighbour (the row now in its place, or the last one); -1 when there are no rows.
int rowPlaceAfter(const std::vector<QString>& keys, const QString& key, int index);

// keys holds the key of each row, in the order of rows.
RowFocus rowFocusIn(const std::vector<QWidget*>& rows, const std::vector<QString>& keys);

// Puts the focus back on the row of the same key, or on its neighbour when that row has gone,
// unless the focused control is still on view. Nothing happens when the focus stood elsewhere.
void restoreRowFocus(const RowFocus& before, const std::vector<QWidget*>& rows, const std::vector<QString>& keys);

}  // namespace trovel
