#pragma once

#include "core/decimal.h"
#include "core/json/json.h"
#include "shared/catalogue/product.h"

#include <QDate>
#include <QString>

#include <optional>

namespace trovel {

// One line of goods a customer brings back on a contra.
struct ContraLineDraft {
    Product product;
    QString batchCode;  // trimmed; may be empty when the product needs no batch
    std::optional<QDate> manufactureDate;
    std::optional<QDate> expiryDate;
    Decimal quantity;              // above zero
    Decimal valuationUnitPrice;    // zero or more: the credit per unit
    QString qualityStatus;

    // The line's object of the post body, received into locationId: the batch always present,
    // the quantity plain, the price with two decimals.
    Json toJson(const QString& locationId) const;
    // The same line is one that posts the same.
    bool operator==(const ContraLineDraft& other) const { return toJson({}) == other.toJson({}); }
};

}  // namespace trovel
