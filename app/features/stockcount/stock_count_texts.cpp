/*
 * Turns a count's status, variances and lines into the colours and texts that are shown, and into
 * the name, header and rows of its CSV export. The functions keep no state and work from their
 * arguments alone.
 */
#include "features/stockcount/stock_count_texts.h"

#include "core/format/file_name.h"
#include "core/theme/app_colors.h"

#include <algorithm>

namespace trovel {

QColor countStatusColor(const QString& status)
{
    if (status == QLatin1String("IN_PROGRESS"))
        return AppColors::pending;
    if (status == QLatin1String("POSTED"))
        return AppColors::success;
    if (status == QLatin1String("CANCELLED"))
        return AppColors::error;
    return AppColors::secondaryText;  // slate
}

QString varianceChipText(const Decimal& variance)
{
    const QString plain = variance.toPlainString();
    // A rise of 5 reads "+5", while zero has no sign to show and stays as it is.
    return variance.sign() > 0 ? QLatin1Char('+') + plain : plain;
}

QString varianceSentence(const std::vector<CountLine>& lines)
{
    // Rises and falls both count: variances of 2, 0 and -1 give "2 of 3 lines have a variance."
    const auto varied = std::count_if(lines.begin(), lines.end(), [](const CountLine& line) { return !line.varianceQty.isZero(); });
    return QString::number(varied) + QStringLiteral(" of ") + QString::number(lines.size()) +
           QStringLiteral(" lines have a variance.");
}

QString countCsvFileName(const QString& countId)
{
    return cleanFileName(QStringLiteral("stock-count-") + countId + QStringLiteral(".csv"));
}

QStringList countCsvHeaders()
{
    // The order must match the fields in countCsvRows, so a new column has to be added in both
    // places.
    return {QStringLiteral("SKU"),         QStringLiteral("Product"),  QStringLiteral("Batch"), QStringLiteral("Expected Qty"),
            QStringLiteral("Counted Qty"), QStringLiteral("Variance"), QStringLiteral("Reason")};
}

std::vector<QStringList> countCsvRows(const std::vector<CountLine>& lines)
{
    std::vector<QStringList> rows;
    rows.reserve(lines.size());
    // A missing reason becomes an empty field, so each row keeps its seven columns.
    for (const CountLine& line : lines)
        rows.push_back({line.sku, line.productName, line.batchCode, line.expectedQty.toPlainString(),
                        line.countedQty.toPlainString(), line.varianceQty.toPlainString(), line.reason.value_or(QString())});
    return rows;
}

}  // namespace trovel
