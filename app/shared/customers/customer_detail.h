#pragma once

#include "core/decimal.h"
#include "core/json/json.h"

#include <QString>

#include <optional>

namespace trovel {

// One customer with the credit figures the server computed.
struct CustomerDetail {
    QString id;
    QString customerCode;
    QString name;
    std::optional<QString> localName;
    std::optional<QString> phone;
    std::optional<QString> whatsappPhone;
    std::optional<QString> email;
    std::optional<QString> gstin;
    QString customerType;
    bool active = true;  // "status" is exactly "ACTIVE"; none counts as active
    Decimal creditLimit;
    Decimal outstandingBalance;  // what the customer owes the shop
    Decimal availableCredit;

    // "risk_status" must be text, though it is not kept.
    static CustomerDetail fromJson(const Json& object);
};

}  // namespace trovel
