#pragma once

#include "core/widgets/search_field.h"
#include "core/widgets/search_results_look.h"
#include "core/widgets/searched_list.h"
#include "features/platform/platform_api.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <utility>
#include <vector>

class QPushButton;
class QWidget;

namespace trovel {

class PlatformApiClient;

// The call that searches one of a tenant's lists.
template <class Item>
using TenantListing = QCoro::Task<ListWithTotal<Item>> (PlatformApi::*)(QString tenantId, QString search);

// What a tenant tab is named by and shows: prefix names its list's parts (the field is
// prefix + "_search_field"), the empty state shows emptyIcon over emptyText, and the floating
// button under the list shows actionIcon and actionText.
struct ConsoleListTexts {
    QString tabName;
    QString prefix;
    QString placeholder;
    QString emptyIcon;
    QString emptyText;
    QString actionIcon;
    QString actionText;
    QString actionKey;
};

// The parts of a tenant tab its own code works with.
template <class Item>
struct TenantListParts {
    SearchedList<Item>* list;
    QPushButton* action;
};

SearchResultsLook consoleListLook(const ConsoleListTexts& texts);

// Names and lays out a tenant tab: the search field above its list, the focus on the field, and
// the floating button, which it answers.
QPushButton* layOutConsoleListTab(QWidget* tab, const ConsoleListTexts& texts, QWidget* field, QWidget* list);

// The items of the tenant's list that listing finds for query, the total left aside.
template <class Item>
QCoro::Task<std::vector<Item>> searchTenantList(PlatformApiClient& client, QString tenantId, QString query,
                                                TenantListing<Item> listing)
{
    PlatformApi api(client);
    ListWithTotal<Item> found = co_await (api.*listing)(std::move(tenantId), std::move(query));
    co_return std::move(found.items);
}

// Fills tab with its searched list of the tenant's items: the field, under it the list that
// listing searches delayMs after the field's last change, and the floating button. The tab
// starts the first search.
template <class Item>
TenantListParts<Item> addTenantList(QWidget* tab, PlatformApiClient& client, QString tenantId, TenantListing<Item> listing,
                                  const ConsoleListTexts& texts, int delayMs,
                                  typename SearchedList<Item>::MakeRow makeRow)
{
    auto* field = new SearchField(texts.prefix + QStringLiteral("_search_field"), texts.placeholder, tab);
    auto fetch = [&client, tenantId = std::move(tenantId), listing](QString query) {
        return searchTenantList(client, tenantId, std::move(query), listing);
    };
    auto* list = new SearchedList<Item>(tab, field, consoleListLook(texts), delayMs, std::move(fetch), std::move(makeRow));
    QPushButton* action = layOutConsoleListTab(tab, texts, field, list);
    return {list, action};
}

}  // namespace trovel
