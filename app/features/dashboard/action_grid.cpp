/*
 * Chooses the grid's shape from its width and passes the outcome on to the tiles.
 */
#include "features/dashboard/action_grid.h"

#include "features/dashboard/action_tile.h"

namespace trovel {

void ActionGrid::addTile(ActionTile* tile)
{
    addCell(tile);
}

RatioGrid::Shape ActionGrid::shapeFor(int width) const
{
    if (width >= 1100)
        return {4, 1.18};
    if (width >= 768)
        return {3, 1.18};
    return {2, 1.02};
}

void ActionGrid::placed(int columns)
{
    // The cast relies on each cell having come in through addTile.
    for (QWidget* cell : cells())
        static_cast<ActionTile*>(cell)->setCompact(columns == 2);
}

}  // namespace trovel
