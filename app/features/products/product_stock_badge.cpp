#include "features/products/product_stock_badge.h"

#include "core/theme/app_colors.h"
#include "features/products/catalogue_pill.h"
#include "features/reports/stock_summary.h"

namespace trovel {

QWidget* productStockBadge(const StockSummaryLine& line, QWidget* parent)
{
    const QString text = line.onHandQty.toPlainString() + QLatin1Char(' ') + line.uomCode;
    if (line.isOutOfStock())
        return new CataloguePill(QStringLiteral("cancel"), text, AppColors::onErrorContainer, AppColors::errorLight,
                                 parent);
    if (line.isLowStock())
        return new CataloguePill(QStringLiteral("warning"), text, AppColors::pendingText, AppColors::pendingLight,
                                 parent);
    return new CataloguePill(QStringLiteral("check_circle"), text, pillGreen, AppColors::successLight, parent);
}

}  // namespace trovel
