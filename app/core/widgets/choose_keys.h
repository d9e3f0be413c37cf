#pragma once

class QKeyEvent;
class QPainter;
class QRectF;
class QWidget;

namespace trovel {

// Keyboard use of what a click chooses: rows, cards, tiles and picker results.

// Enter, Return or Space: the keys that choose the focused item.
bool isChooseKey(const QKeyEvent& event);

// An arrow key moves the focus to the neighbouring item of the same kind in the same list
// (up and left to the one before it, down and right to the one after), scrolled into view.
// Answers whether the key was used.
bool moveFocusWithinList(QWidget* item, const QKeyEvent& event);

// The ring a focused item shows around its box.
void paintFocusRing(QPainter& painter, const QRectF& box, double radius);

}  // namespace trovel
