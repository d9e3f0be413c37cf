#pragma once

#include "core/json/json.h"

#include <QDate>
#include <QString>

namespace trovel {

// A financial year of the shop; every document series belongs to one.
struct FinancialYear {
    QString id;
    QString label;  // such as FY2627
    QDate startDate;
    QDate endDate;
    QString status;  // "OPEN"; any other value counts as closed

    static constexpr char statusOpen[] = "OPEN";

    bool isOpen() const { return status == QLatin1String(statusOpen); }

    // The dates are calendar dates, sent alone or leading a date-time; "closed_at", when
    // present, must be a date-time and is not kept.
    static FinancialYear fromJson(const Json& object);
};

}  // namespace trovel
