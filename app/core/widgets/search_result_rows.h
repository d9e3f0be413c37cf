#pragma once

#include "core/widgets/search_results_panel.h"

#include <vector>

class QWidget;

namespace trovel {

// Shows one row for each item in panel, in order: makeRow(item, parent) builds an item's row
// under the parent it is given.
template <class Item, class MakeRow>
void showRowsFor(SearchResultsPanel* panel, const std::vector<Item>& items, MakeRow makeRow)
{
    std::vector<QWidget*> rows;
    rows.reserve(items.size());
    for (const Item& item : items)
        rows.push_back(makeRow(item, panel->rowsHolder()));
    panel->setRows(rows);
}

}  // namespace trovel
