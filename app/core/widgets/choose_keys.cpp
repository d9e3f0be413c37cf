/*
 * Lets arrow keys walk the focus through sibling widgets in the order they appear on screen. The
 * list is gathered afresh on every arrow key, so items added, hidden or moved since the last one
 * are taken into account.
 */
#include "core/widgets/choose_keys.h"

#include "core/theme/app_colors.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollArea>
#include <QWidget>

#include <algorithm>

namespace trovel {

namespace {

// The items of item's list in reading order: its visible, focusable siblings of its own class.
QList<QWidget*> listOf(QWidget* item)
{
    QList<QWidget*> items;
    if (!item->parentWidget())
        return items;
    for (QWidget* sibling : item->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // The meta-object must be the very same, so a subclass is not part of the list, while
        // classes without Q_OBJECT count as their base class.
        if (sibling->metaObject() == item->metaObject() && sibling->isVisible() &&
            (sibling->focusPolicy() & Qt::TabFocus))
            items.append(sibling);
    }
    std::stable_sort(items.begin(), items.end(), [](const QWidget* a, const QWidget* b) {
        // Rows are told apart by exact y, so items a single pixel apart vertically count as
        // different rows.
        return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
    });
    return items;
}

void scrollIntoView(QWidget* item)
{
    // Only the nearest enclosing scroll area moves; without one nothing happens.
    for (QWidget* ancestor = item->parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        if (auto* scroll = qobject_cast<QScrollArea*>(ancestor)) {
            scroll->ensureWidgetVisible(item);
            return;
        }
    }
}

}  // namespace

bool isChooseKey(const QKeyEvent& event)
{
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter || event.key() == Qt::Key_Space;
}

bool moveFocusWithinList(QWidget* item, const QKeyEvent& event)
{
    int step = 0;
    switch (event.key()) {
    case Qt::Key_Up:
    case Qt::Key_Left:
        step = -1;
        break;
    case Qt::Key_Down:
    case Qt::Key_Right:
        step = 1;
        break;
    default:
        return false;
    }
    const QList<QWidget*> items = listOf(item);
    // Steps follow the reading order, not the columns: in a grid three across, Down from index 1
    // goes to index 2 beside it. An item missing from its own list has index -1, so a forward step
    // lands on the first entry.
    const qsizetype next = items.indexOf(item) + step;
    if (next < 0 || next >= items.size())
        return true;  // the ends of the list hold the focus rather than leaving it
    items.at(next)->setFocus(Qt::TabFocusReason);
    scrollIntoView(items.at(next));
    return true;
}

void paintFocusRing(QPainter& painter, const QRectF& box, double radius)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(AppColors::primary, 2));
    // The 2 pixel pen is centred on its path, so insetting by 1 keeps the whole ring inside the
    // box.
    painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), radius, radius);
    painter.restore();
}

}  // namespace trovel
