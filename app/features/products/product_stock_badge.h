#pragma once

class QWidget;

namespace trovel {

struct StockSummaryLine;

// The product screens' stock pill: the quantity on hand in plain form and the unit code ("12.5
// KG"), rose with a cancel icon when out of stock, amber with a warning when low, green else.
QWidget* productStockBadge(const StockSummaryLine& line, QWidget* parent);

}  // namespace trovel
