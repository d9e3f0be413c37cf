/*
 * Builds a year from the server's JSON; the status is kept as the text sent, so that isOpen can
 * judge it later and the screen can show it.
 */
#include "features/docseries/financial_year.h"

#include "core/json/json_read.h"

namespace trovel {

FinancialYear FinancialYear::fromJson(const Json& object)
{
    FinancialYear year;
    year.id = requireString(object, "id");
    year.label = requireString(object, "label");
    year.startDate = requireDate(object, "start_date");
    year.endDate = requireDate(object, "end_date");
    year.status = requireString(object, "status");
    optionalDateTime(object, "closed_at");
    return year;
}

}  // namespace trovel
