/*
 * Sets a flag in the constructor and clears it in the destructor, calling the show callback after
 * each change.
 */
#include "core/ui/busy_flag_scope.h"

#include "core/ui/navigator.h"

namespace trovel {

BusyFlagScope::BusyFlagScope(QWidget* screen, bool& flag, std::function<void()> show)
    : m_screen(screen), m_flag(flag), m_show(std::move(show))
{
    m_flag = true;
    m_show();
}

BusyFlagScope::~BusyFlagScope()
{
    // The flag is held by reference and may live in the screen, so it is not touched once the
    // screen has closed.
    if (!Navigator::stillOpen(m_screen))
        return;
    m_flag = false;
    m_show();
}

}  // namespace trovel
