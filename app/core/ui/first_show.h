#pragma once

class QWidget;

namespace trovel {

// Gives target the keyboard focus the first time screen is shown, so a search screen opens
// ready to type; later shows leave the focus where the user put it.
void focusOnFirstShow(QWidget* screen, QWidget* target);

}  // namespace trovel
