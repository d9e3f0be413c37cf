#pragma once

#include <QColor>
#include <QLinearGradient>
#include <QString>

#include <functional>

class QWidget;

namespace trovel {

// One section of a navigation shell (the shop's tabs, the console's sections).
struct ShellTab {
    std::function<QWidget*()> screen;  // builds the section's screen
    QString icon;                      // Material icon names
    QString selectedIcon;
    QString label;
    QColor color;
    QLinearGradient gradient;  // top left to bottom right
    // Names the tab's screen across rebuilds, where a permission change may shift positions.
    QString key;
};

}  // namespace trovel
