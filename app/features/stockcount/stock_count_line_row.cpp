#include "features/stockcount/stock_count_line_row.h"

#include "core/theme/app_colors.h"
#include "core/widgets/chip_label.h"
#include "core/widgets/styled_label.h"
#include "features/stockcount/stock_count_texts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace trovel {

StockCountLineRow::StockCountLineRow(const CountLine& line, QWidget* parent) : CardFrame(parent)
{
    setObjectName(QStringLiteral("stock_count_line_") + line.id);
    QLabel* title = styledLabel(line.productName, 15, QFont::DemiBold, AppColors::mainText, this);
    title->setObjectName(QStringLiteral("stock_count_line_title"));
    QLabel* subtitle = styledLabel(QStringLiteral("Batch ") + line.batchCode + QStringLiteral(" · Expected ") +
                                       line.expectedQty.toPlainString() + QStringLiteral(" · Counted ") +
                                       line.countedQty.toPlainString(),
                                   12, QFont::Normal, AppColors::secondaryText, this);
    subtitle->setObjectName(QStringLiteral("stock_count_line_subtitle"));
    for (QLabel* label : {title, subtitle})
        label->setTextFormat(Qt::PlainText);
    const bool even = line.varianceQty.isZero();
    auto* chip = new ChipLabel(varianceChipText(line.varianceQty), even ? AppColors::successLight : AppColors::errorLight,
                               even ? AppColors::success : AppColors::error, QString(), this);
    chip->setObjectName(QStringLiteral("stock_count_variance_chip"));

    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(title);
    texts->addWidget(subtitle);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(14, 10, 14, 10);
    layout->setSpacing(12);
    layout->addLayout(texts, 1);
    layout->addWidget(chip, 0, Qt::AlignVCenter);
}

}  // namespace trovel
