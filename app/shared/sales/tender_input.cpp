/*
 * Turns one payment of a sale into JSON and back, the amount fixed to two decimals on the way out:
 * 500 is written as "500.00".
 */
#include "shared/sales/tender_input.h"

#include "core/json/json_read.h"

namespace trovel {

Json TenderInput::toJson() const
{
    Json object = Json::object();
    object["method"] = toStd(method);
    object["amount"] = toStd(amount.toFixed(2));
    return object;
}

TenderInput TenderInput::fromJson(const Json& object)
{
    TenderInput tender{requireString(object, "method"), requireDecimal(object, "amount")};
    if (tender.method.isEmpty())
        throw ReadError("A tender has no method");
    return tender;
}

}  // namespace trovel
