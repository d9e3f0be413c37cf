#pragma once

#include <functional>

class QPainter;
class QRectF;
class QWidget;

namespace trovel {

// Keyboard use of what a click chooses: rows, cards, tiles and picker results.

// Enter, Return or Space on item runs choose; an arrow key moves the focus to the neighbouring
// item of the same kind in the same list (up and left to the one before it, down and right to the
// one after), scrolled into view; item repaints as it gains and loses the focus.
void chooseWithKeys(QWidget* item, std::function<void()> choose);

// The ring a focused item shows around its box.
void paintFocusRing(QPainter& painter, const QRectF& box, double radius);

}  // namespace trovel
