#pragma once

#include "core/ui/date_picker.h"
#include "shared/reports/report_records.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

namespace trovel {

// One CSV file as a report hands it to the share sheet. Amounts are two-decimal text,
// quantities plain decimal text, counts plain integers.
struct CsvExport {
    QString fileName;
    QStringList headers;
    std::vector<QStringList> rows;
};

// Named by the period the summary was read for.
CsvExport salesSummaryExport(const SalesSummary& summary, DateRange period);
// Named by today, the local date of the export.
CsvExport stockOnHandExport(const std::vector<StockOnHandLine>& lines, QDate today);
CsvExport customerBalancesExport(const std::vector<CustomerBalance>& customers, QDate today);
CsvExport eodHistoryExport(const std::vector<EodHistoryEntry>& days, QDate today);

}  // namespace trovel
