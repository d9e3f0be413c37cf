#include "shared/sales/tender_input.h"

namespace trovel {

Json TenderInput::toJson() const
{
    Json object = Json::object();
    object["method"] = toStd(method);
    object["amount"] = toStd(amount.toFixed(2));
    return object;
}

}  // namespace trovel
