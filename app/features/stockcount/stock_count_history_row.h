#pragma once

#include "core/widgets/tappable_card.h"
#include "features/stockcount/stock_count_records.h"

namespace trovel {

// One count of the register: the location, the mode and start time, and a status chip. Tapped
// (or chosen with Enter or Space) it asks for the count to open.
class StockCountHistoryRow : public TappableCard {
    Q_OBJECT
public:
    StockCountHistoryRow(const StockCountSummary& count, QWidget* parent);
};

}  // namespace trovel
