#pragma once

#include "core/widgets/search_results_panel.h"
#include "features/platform/platform_api.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <utility>
#include <vector>

class QWidget;

namespace trovel {

// How a tenant tab dresses its searched list: prefix names its parts, the empty state shows
// emptyIcon over emptyText.
SearchResultsLook consoleListLook(const QString& prefix, const QString& emptyIcon, const QString& emptyText);

// Lays out a tenant tab's searched list: the search field above the list, the focus on the field.
// The items of a tenant list's reply, the total left aside.
template <class Item>
QCoro::Task<std::vector<Item>> itemsOf(QCoro::Task<ListWithTotal<Item>> reply)
{
    ListWithTotal<Item> found = co_await std::move(reply);
    co_return std::move(found.items);
}

void layOutConsoleListTab(QWidget* tab, QWidget* field, QWidget* list);

}  // namespace trovel
