#include "features/stockcount/stock_count_history_row.h"

#include "core/format/date_format.h"
#include "core/theme/app_colors.h"
#include "core/widgets/chip_label.h"
#include "core/widgets/styled_label.h"
#include "features/stockcount/stock_count_texts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace trovel {

StockCountHistoryRow::StockCountHistoryRow(const StockCountSummary& count, QWidget* parent) : TappableCard(parent)
{
    setObjectName(QStringLiteral("stock_count_history_item_") + count.id);
    QLabel* title = styledLabel(count.locationName, 15, QFont::DemiBold, AppColors::mainText, this);
    title->setObjectName(QStringLiteral("stock_count_history_title"));
    QLabel* subtitle = styledLabel(count.countMode + QStringLiteral(" · ") + formatDateTime(count.startedAt), 12,
                                   QFont::Normal, AppColors::secondaryText, this);
    subtitle->setObjectName(QStringLiteral("stock_count_history_subtitle"));
    for (QLabel* label : {title, subtitle})
        label->setTextFormat(Qt::PlainText);
    const QColor colour = countStatusColor(count.status);
    QColor tint = colour;
    tint.setAlphaF(0.12);
    auto* chip = new ChipLabel(count.status, tint, colour, QString(), this);
    chip->setObjectName(QStringLiteral("stock_count_status_chip"));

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
