#pragma once

#include "core/theme/app_colors.h"

#include <QColor>
#include <QString>

#include <chrono>
#include <functional>

namespace trovel {

// What one message bar shows. The action, when labelled, closes the bar and then runs.
struct MessageBar {
    QString text;
    QColor background = AppColors::messageBar;
    QString icon;  // a Material icon name, drawn white before the text; none when empty
    QString actionLabel;
    std::function<void()> action;
    QColor actionColor = AppColors::messageBarAction;
    std::chrono::milliseconds duration{4000};
};

}  // namespace trovel
