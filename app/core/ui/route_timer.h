#pragma once

#include <functional>

class QTimer;
class QWidget;

namespace trovel {

// Makes timer a single-shot delay of delayMs that runs fire, but only while route is still open:
// a route that has left is deleted a little later, and it must not search or load any more.
void runWhileOpen(QTimer* timer, QWidget* route, int delayMs, std::function<void()> fire);

}  // namespace trovel
