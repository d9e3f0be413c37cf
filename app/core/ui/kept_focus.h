#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>

class QWidget;

namespace trovel {

// Which control inside an area held the keyboard focus, noted before the area is rebuilt by the
// keys of the control and of its named holders (a banner's action is "the action of that
// banner"): the rebuilt control under the same keys takes the focus back or, when it is gone or
// disabled, the first of the fallbacks (keys anywhere in the area) that stands enabled. Nothing
// moves when the focus was outside the area, or when no such control is on view (the area's
// page was left meanwhile).
class KeptFocus {
public:
    explicit KeptFocus(QWidget* area);

    // Hands the focus over once the rebuilt controls are shown (they show after the event loop
    // turns), so the new control is there to take it.
    void restore(QStringList fallbacks = {}) const;

private:
    QPointer<QWidget> m_area;
    QStringList m_path;  // the named holders from the area down, then the control
};

}  // namespace trovel
