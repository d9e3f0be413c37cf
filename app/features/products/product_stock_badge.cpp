/*
 * Builds a one-off chip from a stock line's quantity and state; the text is put together here, so
 * later changes to the line do not reach a chip already shown.
 */
#include "features/products/product_stock_badge.h"

#include "core/theme/app_colors.h"
#include "core/widgets/chip_label.h"
#include "shared/reports/stock_summary.h"

namespace trovel {

QWidget* productStockBadge(const StockSummaryLine& line, QWidget* parent)
{
    const QString text = line.onHandQty.toPlainString() + QLatin1Char(' ') + line.uomCode;
    // Tested first, so a line that counts as both out of stock and low gets the cancel icon.
    if (line.isOutOfStock())
        return new ChipLabel(text, AppColors::errorLight, AppColors::onErrorContainer, QStringLiteral("cancel"),
                             parent);
    if (line.isLowStock())
        return new ChipLabel(text, AppColors::pendingLight, AppColors::pendingText, QStringLiteral("warning"), parent);
    return new ChipLabel(text, AppColors::successLight, AppColors::successText, QStringLiteral("check_circle"), parent);
}

}  // namespace trovel
