#pragma once

class QWidget;

namespace trovel::soak {

// A tap of the left button in the middle of the widget, as the window system would send it.
void tap(QWidget* widget);

}  // namespace trovel::soak
