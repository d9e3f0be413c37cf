/*
 * Carries the keyboard focus across a rebuild of a list's rows. rowFocusIn must run while the old
 * rows still stand, and restoreRowFocus once the new ones are in place; the RowFocus value is all
 * that links the two. Restoring picks a row through rowPlaceAfter, then a control within it
 * through focusTargetIn.
 */
#include "core/widgets/row_focus.h"

#include <QApplication>

#include <algorithm>

namespace trovel {

namespace {

// The control of row named like the one that held the focus, else the row or its first control
// that takes the focus.
QWidget* focusTargetIn(QWidget* row, const QString& controlName)
{
    if (!controlName.isEmpty()) {
        if (row->objectName() == controlName && row->focusPolicy() != Qt::NoFocus)
            return row;
        // isVisibleTo(row) asks whether the control would show once row does, so it also works for
        // a row not yet on screen.
        for (QWidget* control : row->findChildren<QWidget*>(controlName)) {
            if (control->focusPolicy() != Qt::NoFocus && control->isVisibleTo(row))
                return control;
        }
    }
    if (row->focusPolicy() != Qt::NoFocus)
        return row;
    for (QWidget* control : row->findChildren<QWidget*>()) {
        // Narrower than the search by name: a control that takes the focus by click alone is
        // skipped.
        if ((control->focusPolicy() & Qt::TabFocus) && control->isVisibleTo(row))
            return control;
    }
    return nullptr;
}

}  // namespace

int rowPlaceAfter(const std::vector<QString>& keys, const QString& key, int index)
{
    if (keys.empty() || index < 0)
        return -1;
    const auto same = std::find(keys.begin(), keys.end(), key);
    if (same != keys.end())
        return static_cast<int>(same - keys.begin());
    // With keys a, b, c and b (index 1) gone, min(1, 1) gives c; with c (index 2) gone, min(2, 1)
    // gives b.
    return std::min(index, static_cast<int>(keys.size()) - 1);
}

RowFocus rowFocusIn(const std::vector<QWidget*>& rows, const std::vector<QString>& keys)
{
    RowFocus place;
    QWidget* focused = QApplication::focusWidget();
    if (!focused)
        return place;
    for (std::size_t i = 0; i < rows.size() && i < keys.size(); ++i) {
        if (rows[i] && (rows[i] == focused || rows[i]->isAncestorOf(focused))) {
            place.index = static_cast<int>(i);
            place.key = keys[i];
            place.controlName = focused->objectName();
            place.focused = focused;
            break;
        }
    }
    return place;
}

void restoreRowFocus(const RowFocus& before, const std::vector<QWidget*>& rows, const std::vector<QString>& keys)
{
    if (before.index < 0 || rows.empty())
        return;
    // The QPointer turns null when its widget is deleted, so a control that went with its row
    // falls through to the search below.
    if (before.focused && before.focused->isVisible() && before.focused->hasFocus())
        return;  // its row was kept
    const int place = rowPlaceAfter(keys, before.key, before.index);
    QWidget* row = place >= 0 && static_cast<std::size_t>(place) < rows.size() ? rows[static_cast<std::size_t>(place)]
                                                                              : nullptr;
    if (!row)
        return;
    if (QWidget* target = focusTargetIn(row, before.controlName))
        target->setFocus(Qt::OtherFocusReason);
}

}  // namespace trovel
