/*
 * Builds the inside of a stock count row, with the title and subtitle stacked in one column and
 * the caller's chip beside them. The row must arrive without a layout of its own, because Qt
 * refuses to install a second one.
 */
#include "features/stockcount/stock_count_row_layout.h"

#include "core/theme/app_colors.h"
#include "core/widgets/styled_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace trovel {

void layOutStockCountRow(QWidget* row, const StockCountRowText& text, QWidget* chip)
{
    QLabel* title = styledLabel(text.title, 15, QFont::DemiBold, AppColors::mainText, row);
    title->setObjectName(text.titleKey);
    QLabel* subtitle = styledLabel(text.subtitle, 12, QFont::Normal, AppColors::secondaryText, row);
    subtitle->setObjectName(text.subtitleKey);
    // QLabel guesses the format by default, so a title that looks like HTML would otherwise be
    // rendered as markup.
    for (QLabel* label : {title, subtitle})
        label->setTextFormat(Qt::PlainText);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(title);
    texts->addWidget(subtitle);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(14, 10, 14, 10);
    layout->setSpacing(12);
    layout->addLayout(texts, 1);
    layout->addWidget(chip, 0, Qt::AlignVCenter);
}

}  // namespace trovel
