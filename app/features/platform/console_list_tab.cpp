/*
 * Builds the common look and frame of the console's tenant tabs. addTenantList() passes
 * consoleListLook() to the list it creates, then has layOutConsoleListTab() place field and list
 * in the tab and return the floating button, whose click is left to the caller to connect.
 */
#include "features/platform/console_list_tab.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/widgets/floating_action_button.h"

#include <QVBoxLayout>
#include <QWidget>

namespace trovel {

SearchResultsLook consoleListLook(const ConsoleListTexts& texts)
{
    SearchResultsLook look;
    look.namePrefix = texts.prefix;
    look.accent = AppColors::primary;
    look.track = AppColors::primaryContainer;
    look.errorTopMargin = 0;
    look.rowMargins = QMargins(16, 12, 16, 96);  // room under the last row for the floating button
    look.emptyIcon = texts.emptyIcon;
    look.emptyText = texts.emptyText;
    return look;
}

QPushButton* layOutConsoleListTab(QWidget* tab, const ConsoleListTexts& texts, QWidget* field, QWidget* list)
{
    tab->setObjectName(texts.tabName);
    AppTheme::fillBackground(tab);
    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(0, 12, 0, 0);
    layout->setSpacing(8);
    auto* top = new QVBoxLayout;
    top->setContentsMargins(16, 0, 16, 0);
    // The field gets its side inset from this inner layout, so the list below can span the full
    // width.
    top->addWidget(field);
    layout->addLayout(top);
    layout->addWidget(list, 1);
    tab->setFocusProxy(field);
    // Kept out of the layout, so it takes no space from the list.
    auto* action = new FloatingActionButton(texts.actionIcon, texts.actionText, tab);
    action->setObjectName(texts.actionKey);
    return action;
}

}  // namespace trovel
