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

// The first field of form that takes typing, in its tab order: an editable text field, a drop-down
// or a number box; none when it has none.
QWidget* firstField(QWidget* form);

// Gives the form's first field the focus the first time it is shown, so what is typed lands there.
void focusFirstFieldOnFirstShow(QWidget* form);

}  // namespace trovel
