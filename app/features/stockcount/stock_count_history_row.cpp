/*
 * Builds one card of the register from a count summary. The status gives a colour, the colour
 * gives the chip, and layOutStockCountRow() places the chip beside the title and subtitle.
 */
#include "features/stockcount/stock_count_history_row.h"

#include "core/format/date_format.h"
#include "core/widgets/chip_label.h"
#include "features/stockcount/stock_count_row_layout.h"
#include "features/stockcount/stock_count_texts.h"

namespace trovel {

StockCountHistoryRow::StockCountHistoryRow(const StockCountSummary& count, QWidget* parent) : TappableCard(parent)
{
    setObjectName(QStringLiteral("stock_count_history_item_") + count.id);
    const QColor colour = countStatusColor(count.status);
    // A copy of the status colour at 12 percent opacity, so the tint follows the status without a
    // second colour table.
    QColor tint = colour;
    tint.setAlphaF(0.12);
    auto* chip = new ChipLabel(count.status, tint, colour, QString(), this);
    chip->setObjectName(QStringLiteral("stock_count_status_chip"));
    layOutStockCountRow(this,
                        {count.locationName, QStringLiteral("stock_count_history_title"),
                         count.countMode + QStringLiteral(" · ") + formatDateTime(count.startedAt),
                         QStringLiteral("stock_count_history_subtitle")},
                        chip);
}

}  // namespace trovel
