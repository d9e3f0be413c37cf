/*
 * Finds widgets a person could not see whole, by comparing rectangles and size hints rather than
 * pixels. Each check on a single part goes through problemOf, which tests visibility, then
 * clipping by ancestors, then squeezing, and gives the first problem as text; an empty string
 * means none. The window-wide scans gather such findings into lists and pick out amounts by the
 * rupee sign in label or button text.
 */
#include "whole_on_screen.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QLabel>
#include <QScrollBar>
#include <QWidget>

namespace trovel::test {

namespace {

const QChar rupee(0x20B9);

enum class Sight { across, whole };

// What the widget shows as text, for the texts that hold an amount.
QString shownText(const QWidget* widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    return {};
}

QString squeezed(const QWidget* part)
{
    const auto* label = qobject_cast<const QLabel*>(part);
    const bool wraps = label && label->wordWrap();
    const bool sized = label || qobject_cast<const QAbstractButton*>(part);
    // A wrapping label is exempt, since it can break its text over more lines. A plain label 40 px
    // wide with a minimum hint of 60 gives "squeezed to 40 of its 60 px".
    if (sized && !wraps && part->width() < part->minimumSizeHint().width())
        return QStringLiteral("squeezed to %1 of its %2 px").arg(part->width()).arg(part->minimumSizeHint().width());
    return {};
}

// Clipped by an ancestor: outside it at a side (across), or at any edge (whole).
QString clipped(const QWidget* part, Sight sight)
{
    QRect box = part->rect();
    const QWidget* inner = part;
    for (const QWidget* outer = part->parentWidget(); outer; outer = outer->parentWidget()) {
        // Moves box from the coordinates of inner to those of outer, so it can be compared with
        // the rectangle of outer at each level.
        box.translate(inner->pos());
        const QRect room = outer->rect();
        // QRect::right() is the last pixel inside: a part 20 px wide at x = 90 spans 90 to 109,
        // and a parent 100 px wide ends at 99, so the part is cut off.
        const bool across = box.left() >= room.left() && box.right() <= room.right();
        const bool down = box.top() >= room.top() && box.bottom() <= room.bottom();
        if (!across || (sight == Sight::whole && !down))
            return QStringLiteral("cut off by %1").arg(widgetPath(outer));
        // Stops at the part's own window: a dialog may lie outside the widget that owns it.
        if (outer->isWindow())
            break;
        inner = outer;
    }
    return {};
}

QString problemOf(const QWidget* part, Sight sight)
{
    // False as well when an ancestor is hidden, but still true for a part scrolled out of view,
    // which clipped() has to find.
    if (!part->isVisible())
        return QStringLiteral("not shown");
    QString problem = clipped(part, sight);
    if (problem.isEmpty())
        problem = squeezed(part);
    return problem;
}

}  // namespace

QString widgetPath(const QWidget* widget)
{
    QStringList names;
    for (const QWidget* at = widget; at; at = at->parentWidget()) {
        const QString name = at->objectName().isEmpty() ? QString::fromLatin1(at->metaObject()->className())
                                                        : at->objectName();
        names.prepend(name);
        if (at->isWindow())
            break;
    }
    return names.join(QLatin1Char('/'));
}

QString notWholeInSight(const QWidget* part)
{
    return problemOf(part, Sight::whole);
}

QString notWholeAcross(const QWidget* part)
{
    return problemOf(part, Sight::across);
}

QStringList coveredByMessageBar(QWidget* window)
{
    QStringList covered;
    // Only a direct child of the window is looked for, so a widget of that name deeper down is not
    // taken for the bar.
    const QWidget* bar = window->findChild<QWidget*>(QStringLiteral("message_bar"), Qt::FindDirectChildrenOnly);
    if (!bar || !bar->isVisible())
        return covered;
    const QRect barBox(bar->mapTo(window, QPoint(0, 0)), bar->size());
    for (const QWidget* part : window->findChildren<QWidget*>()) {
        const bool action = qobject_cast<const QAbstractButton*>(part);
        if (!part->isVisible() || (!action && !shownText(part).contains(rupee)) || bar->isAncestorOf(part))
            continue;
        bool scrolls = false;
        // Qt gives this name to the viewport of a scroll area. A part inside one can be scrolled
        // out from under the bar, so it is not reported.
        for (const QWidget* outer = part->parentWidget(); outer && !scrolls; outer = outer->parentWidget())
            scrolls = outer->objectName() == QLatin1String("qt_scrollarea_viewport");
        if (!scrolls && QRect(part->mapTo(window, QPoint(0, 0)), part->size()).intersects(barBox))
            covered << widgetPath(part);
    }
    return covered;
}

QStringList cutOffParts(QWidget* window, QSize size)
{
    QStringList found;
    // A layout's minimum size can hold a window larger than the size it was asked to take.
    if (window->size() != size)
        found << QStringLiteral("the window grew to %1x%2").arg(window->width()).arg(window->height());
    const QSize least = window->minimumSizeHint();
    if (least.width() > size.width() || least.height() > size.height())
        found << QStringLiteral("the window asks for at least %1x%2").arg(least.width()).arg(least.height());
    for (const QScrollBar* bar : window->findChildren<QScrollBar*>()) {
        // A bar set to show permanently may have nothing to scroll; an empty range is no finding.
        if (bar->orientation() == Qt::Horizontal && bar->isVisible() && bar->maximum() > bar->minimum())
            found << QStringLiteral("a horizontal scroll bar in ") + widgetPath(bar->parentWidget());
    }
    for (const QWidget* part : window->findChildren<QWidget*>()) {
        if (!part->isVisible() || !shownText(part).contains(rupee))
            continue;
        // Across only, as an amount further down a scrolled page is still within reach.
        const QString problem = problemOf(part, Sight::across);
        if (!problem.isEmpty())
            found << QStringLiteral("\"%1\" (%2) is %3").arg(shownText(part), widgetPath(part), problem);
    }
    return found;
}

}  // namespace trovel::test
