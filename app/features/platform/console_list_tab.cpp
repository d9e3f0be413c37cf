#include "features/platform/console_list_tab.h"

#include "core/theme/app_colors.h"

#include <QVBoxLayout>
#include <QWidget>

namespace trovel {

SearchResultsLook consoleListLook(const QString& prefix, const QString& emptyIcon, const QString& emptyText)
{
    SearchResultsLook look;
    look.namePrefix = prefix;
    look.accent = AppColors::primary;
    look.track = AppColors::primaryContainer;
    look.errorTopMargin = 0;
    look.rowMargins = QMargins(16, 12, 16, 96);  // room under the last row for the floating button
    look.emptyIcon = emptyIcon;
    look.emptyText = emptyText;
    return look;
}

void layOutConsoleListTab(QWidget* tab, QWidget* field, QWidget* list)
{
    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(0, 12, 0, 0);
    layout->setSpacing(8);
    auto* top = new QVBoxLayout;
    top->setContentsMargins(16, 0, 16, 0);
    top->addWidget(field);
    layout->addLayout(top);
    layout->addWidget(list, 1);
    tab->setFocusProxy(field);
}

}  // namespace trovel
