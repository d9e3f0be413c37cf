#pragma once

#include <QSize>
#include <QStringList>

class QWidget;

namespace trovel::test {

// What a person would find cut off in window as it stands: the window grown past size (its
// content asks more than the screen gives), a horizontal scroll bar on show, and a text holding
// an amount ("₹") squeezed below its width or clipped at the side by what holds it. Each finding
// names the widgets it is about; none when the window shows everything whole.
QStringList cutOffParts(QWidget* window, QSize size);

// Why part is not whole in sight within its window (outside the window, clipped at a side or
// scrolled out of view by an ancestor, or squeezed below its text); empty when it is.
QString notWholeInSight(const QWidget* part);
// The same across only: part may be scrolled out of view up or down, not cut at a side.
QString notWholeAcross(const QWidget* part);

// The buttons and amounts that the message bar on show covers in window, leaving out what scrolls
// under it (rows of a list or a page); none while no bar shows.
QStringList coveredByMessageBar(QWidget* window);

// The widget's object name with its ancestors' names, the way a finding names it.
QString widgetPath(const QWidget* widget);

}  // namespace trovel::test
