/*
 * Reads one customer's full record from JSON, taking the credit figures as sent without
 * recomputing or comparing them.
 */
#include "shared/customers/customer_detail.h"

#include "core/json/json_read.h"

namespace trovel {

CustomerDetail CustomerDetail::fromJson(const Json& object)
{
    CustomerDetail detail;
    detail.id = requireString(object, "id");
    detail.customerCode = requireString(object, "customer_code");
    detail.name = requireString(object, "name");
    detail.localName = optionalString(object, "local_name");
    detail.phone = optionalString(object, "phone");
    detail.whatsappPhone = optionalString(object, "whatsapp_phone");
    detail.email = optionalString(object, "email");
    detail.gstin = optionalString(object, "gstin");
    detail.customerType = requireString(object, "customer_type");
    // A missing status falls back to "ACTIVE" and gives true; the comparison is case-sensitive, so
    // "active" gives false.
    detail.active = optionalString(object, "status").value_or(QStringLiteral("ACTIVE")) == QLatin1String("ACTIVE");
    detail.creditLimit = requireDecimal(object, "credit_limit");
    detail.outstandingBalance = requireDecimal(object, "outstanding_balance");
    detail.availableCredit = requireDecimal(object, "available_credit");
    // Called only for its check: the returned text is dropped, but a reply without it is still
    // refused.
    requireString(object, "risk_status");
    return detail;
}

}  // namespace trovel
