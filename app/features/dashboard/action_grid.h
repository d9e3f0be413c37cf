#pragma once

#include "features/dashboard/ratio_grid.h"

namespace trovel {

class ActionTile;

// The home's tiles: 4 columns from 1100 pixels, 3 from 768, else 2 compact ones without
// subtitles; regular tiles 1.18 times as wide as high, compact ones 1.02.
class ActionGrid : public RatioGrid {
    Q_OBJECT
public:
    using RatioGrid::RatioGrid;

    void addTile(ActionTile* tile);
    Shape shapeFor(int width) const override;

protected:
    void placed(int columns) override;
};

}  // namespace trovel
