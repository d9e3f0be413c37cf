#pragma once

class QAbstractButton;
class QString;
class QWidget;

namespace trovel::soak {

// A tap of the left button in the middle of the widget, as the window system would send it.
void tap(QWidget* widget);

// The button under root with this key, shown and enabled for a press; throws when there is none.
QAbstractButton* shownButton(const QWidget* root, const QString& key);

}  // namespace trovel::soak
