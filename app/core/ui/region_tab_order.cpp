#include "core/ui/region_tab_order.h"

#include <QApplication>
#include <QSet>
#include <QWidget>

namespace trovel {

namespace {

bool takesTab(const QWidget* widget, const QWidget* region)
{
    return (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && widget->isEnabled() &&
           widget->isVisibleTo(region) && region->isAncestorOf(widget) && !widget->focusProxy();
}

}  // namespace

bool focusNextInRegions(const QList<QWidget*>& regions, bool next)
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus || regions.isEmpty())
        return false;
    // Each region's controls in the window's focus chain order, the regions one after the other.
    // A region may hold an earlier one (a frame around the screen): its controls count once.
    QList<QWidget*> order;
    QSet<QWidget*> placed;
    QWidget* start = regions.first()->window();
    for (const QWidget* region : regions) {
        if (!region || !region->isVisible())
            continue;
        QWidget* at = start;
        do {
            if (takesTab(at, region) && !placed.contains(at)) {
                order.append(at);
                placed.insert(at);
            }
            at = at->nextInFocusChain();
        } while (at && at != start);
    }
    const qsizetype here = order.indexOf(focus);
    if (here < 0)
        return false;
    const qsizetype count = order.size();
    QWidget* target = order[(here + (next ? 1 : count - 1)) % count];
    target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

}  // namespace trovel
