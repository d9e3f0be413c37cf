#pragma once

#include <functional>

class QWidget;

namespace trovel {

// Runs run the first time widget is shown, as it shows: a view that reads what it shows only once
// it is seen. Later shows run nothing.
void onFirstShow(QWidget* widget, std::function<void()> run);

// Gives target the keyboard focus the first time screen is shown, so a search screen opens
// ready to type; later shows leave the focus where the user put it.
void focusOnFirstShow(QWidget* screen, QWidget* target);

}  // namespace trovel
