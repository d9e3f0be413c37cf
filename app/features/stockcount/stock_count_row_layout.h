#pragma once

#include <QString>

class QWidget;

namespace trovel {

// What a row of the stock counts reads: a title over a subtitle, each found by its key.
struct StockCountRowText {
    QString title;
    QString titleKey;
    QString subtitle;
    QString subtitleKey;
};

// Lays row out: its texts on the left, taking the width, and chip at the right.
void layOutStockCountRow(QWidget* row, const StockCountRowText& text, QWidget* chip);

}  // namespace trovel
