#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

namespace trovel {

// Holds a screen's busy or loading flag on for one scope: set and shown on entry, ended and
// shown again on leaving, whatever way the scope is left, unless the screen has closed by then.
class BusyFlagScope {
public:
    BusyFlagScope(QWidget* screen, bool& flag, std::function<void()> show);
    ~BusyFlagScope();

    BusyFlagScope(const BusyFlagScope&) = delete;
    BusyFlagScope& operator=(const BusyFlagScope&) = delete;

private:
    QPointer<QWidget> m_screen;
    bool& m_flag;
    std::function<void()> m_show;
};

}  // namespace trovel
