#pragma once

#include "core/decimal.h"
#include "core/json/json.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace trovel {

// One row of the invoice archive.
struct InvoiceSummary {
    QString id;
    QString invoiceNumber;
    std::optional<QString> customerName;  // none for a walk-in sale
    Decimal grandTotal;
    std::optional<QDateTime> finalizedAt;  // UTC when the text carries a zone, else local

    // "payment_status" must be text, though it is not kept.
    static InvoiceSummary fromJson(const Json& object);

    bool operator==(const InvoiceSummary&) const = default;
};

}  // namespace trovel
