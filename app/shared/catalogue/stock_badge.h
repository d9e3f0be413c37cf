#pragma once

#include <QColor>
#include <QString>

namespace trovel {

struct StockSummaryLine;

// How a catalogue card shows a product's stock line: "Out of stock" on rose; otherwise the
// quantity on hand with its unit and " left", on amber when stock is low and on green else.
struct StockBadgeLook {
    QString text;
    QColor background;
    QColor foreground;
};

StockBadgeLook stockBadgeLook(const StockSummaryLine& line);

}  // namespace trovel
