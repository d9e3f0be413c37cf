#pragma once

#include "core/widgets/card_frame.h"
#include "features/stockcount/stock_count_records.h"

namespace trovel {

// One counted line: the product, its batch with the expected and counted quantities, and the
// server's variance in a chip, rose when it is not zero and green when it is.
class StockCountLineRow : public CardFrame {
    Q_OBJECT
public:
    StockCountLineRow(const CountLine& line, QWidget* parent);
};

}  // namespace trovel
