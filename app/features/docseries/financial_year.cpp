#include "features/docseries/financial_year.h"

#include "core/json/json_read.h"

namespace trovel {

FinancialYear FinancialYear::fromJson(const Json& object)
{
    FinancialYear year;
    year.id = requireString(object, "id");
    year.label = requireString(object, "label");
    year.startDate = requireDateTime(object, "start_date").date();
    year.endDate = requireDateTime(object, "end_date").date();
    year.status = requireString(object, "status");
    optionalDateTime(object, "closed_at");
    return year;
}

}  // namespace trovel
