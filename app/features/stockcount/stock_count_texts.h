#pragma once

#include "features/stockcount/stock_count_records.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <vector>

namespace trovel {

// The colour of a count's status chip: amber while counting, green once posted, rose once
// cancelled, slate for any other status.
QColor countStatusColor(const QString& status);

// A line's variance as its chip shows it: "+" before a rise, a fall keeps its minus sign.
QString varianceChipText(const Decimal& variance);

// The closing sentence of the post confirmation: "k of n lines have a variance.".
QString varianceSentence(const std::vector<CountLine>& lines);

// The count's CSV export: a file name cleaned for every platform, its header and one row per line.
QString countCsvFileName(const QString& countId);
QStringList countCsvHeaders();
std::vector<QStringList> countCsvRows(const std::vector<CountLine>& lines);

}  // namespace trovel
