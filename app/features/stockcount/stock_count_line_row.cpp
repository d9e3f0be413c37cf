/*
 * Shows one counted line as a card, turning its figures into text once, in the constructor. It
 * shares its layout helper with the register's rows.
 */
#include "features/stockcount/stock_count_line_row.h"

#include "core/theme/app_colors.h"
#include "core/widgets/chip_label.h"
#include "features/stockcount/stock_count_row_layout.h"
#include "features/stockcount/stock_count_texts.h"

namespace trovel {

StockCountLineRow::StockCountLineRow(const CountLine& line, QWidget* parent) : CardFrame(parent)
{
    setObjectName(QStringLiteral("stock_count_line_") + line.id);
    // Taken from the server's variance and not worked out from the two quantities. A surplus and a
    // shortage look alike: +2 and -2 both get the error colours.
    const bool even = line.varianceQty.isZero();
    auto* chip = new ChipLabel(varianceChipText(line.varianceQty), even ? AppColors::successLight : AppColors::errorLight,
                               even ? AppColors::success : AppColors::error, QString(), this);
    chip->setObjectName(QStringLiteral("stock_count_variance_chip"));
    // For batch "B7" with 10 expected and 8 counted the subtitle reads "Batch B7 · Expected 10 ·
    // Counted 8".
    layOutStockCountRow(this,
                        {line.productName, QStringLiteral("stock_count_line_title"),
                         QStringLiteral("Batch ") + line.batchCode + QStringLiteral(" · Expected ") +
                             line.expectedQty.toPlainString() + QStringLiteral(" · Counted ") +
                             line.countedQty.toPlainString(),
                         QStringLiteral("stock_count_line_subtitle")},
                        chip);
}

}  // namespace trovel
