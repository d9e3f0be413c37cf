/*
 * Picks a stock badge's text and colours. Out of stock is tested first, so it wins over low stock.
 */
#include "shared/catalogue/stock_badge.h"

#include "core/theme/app_colors.h"
#include "shared/reports/stock_summary.h"

namespace trovel {

StockBadgeLook stockBadgeLook(const StockSummaryLine& line)
{
    if (line.isOutOfStock())
        return {QStringLiteral("Out of stock"), AppColors::errorLight, AppColors::error};
    // Shared by both remaining cases: 12 on hand with unit "KG" gives "12 KG left".
    const QString text = line.onHandQty.toPlainString() + QLatin1Char(' ') + line.uomCode + QStringLiteral(" left");
    if (line.isLowStock())
        return {text, AppColors::pendingLight, AppColors::pending};
    return {text, AppColors::successLight, AppColors::success};
}

}  // namespace trovel
