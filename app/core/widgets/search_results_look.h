#pragma once

#include "core/theme/app_colors.h"

#include <QColor>
#include <QMargins>
#include <QString>

namespace trovel {

// How one searched list dresses its results.
struct SearchResultsLook {
    QString namePrefix;  // object names: the prefix, then "_progress", "_error" (its parts "_error_text",
                         // "_error_retry", "_error_icon"), "_results_list", "_results_rows" and "_results_empty"
    QString listKey;     // the list's name instead of the prefix's, when set
    QColor accent;       // the running bar
    QColor track;        // the bar's ground
    int errorTopMargin = 12;
    QString errorIcon;   // a Material icon name before the error text; none when empty
    QColor errorIconColor = AppColors::onErrorContainer;
    QMargins rowMargins;
    QString emptyIcon;   // a Material icon name
    QString emptyText;
};

}  // namespace trovel
