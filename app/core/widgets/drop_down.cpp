#include "core/widgets/drop_down.h"

#include <QWheelEvent>

namespace trovel {

void DropDown::wheelEvent(QWheelEvent* event)
{
    event->ignore();
}

}  // namespace trovel
