/*
 * Reads a series from the server's JSON, writes its next number with leading zeros, and holds the
 * list of types that the form for a new series offers.
 */
#include "features/docseries/document_series.h"

#include "core/json/json_read.h"

#include <algorithm>

namespace trovel {

const QStringList DocumentSeries::documentTypes{
    QStringLiteral("INVOICE"), QStringLiteral("CREDIT_NOTE"), QStringLiteral("DEBIT_NOTE"), QStringLiteral("PO"),
    QStringLiteral("GRN"),     QStringLiteral("RECEIPT"),     QStringLiteral("RETURN"),     QStringLiteral("CONTRA"),
};

QString DocumentSeries::paddedNextNumber() const
{
    // A padding beyond any sane width must not make a huge text.
    const int width = int(std::clamp<std::int64_t>(padding, 0, 64));
    // A padding of 100 gives a width of 64 and one of -2 gives 0, which adds no zeros; 123456 with
    // padding 5 stays whole.
    return QStringLiteral("%1").arg(nextNumber, width, 10, QLatin1Char('0'));
}

// No field falls back on the struct's default, since each goes through a require call.
DocumentSeries DocumentSeries::fromJson(const Json& object)
{
    DocumentSeries series;
    series.id = requireString(object, "id");
    series.financialYearId = requireString(object, "financial_year_id");
    series.documentType = requireString(object, "document_type");
    series.prefix = requireString(object, "prefix");
    series.nextNumber = requireInt(object, "next_number");
    series.padding = requireInt(object, "padding");
    series.active = requireBool(object, "active");
    return series;
}

}  // namespace trovel
