#pragma once

#include "core/decimal.h"
#include "core/json/json.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace trovel {

// The reply to a posted goods-received note: the number the server gave it.
struct PostGRNResult {
    QString grnNumber;

    // "grn_id" must be text, though it is not kept.
    static PostGRNResult fromJson(const Json& object);
};

// One row of the goods-received note history.
struct GRNSummary {
    QString id;
    QString grnNumber;
    QString supplierName;
    std::optional<QDateTime> postedAt;

    static GRNSummary fromJson(const Json& object);

    bool operator==(const GRNSummary&) const = default;
};

// One posted line.
struct GRNLineDetail {
    QString productName;
    QString batchCode;
    Decimal receivedQty;
    QString uomCode;
    Decimal unitCost;
    QString qualityStatus;

    // The line's value: exactly its quantity times its unit cost.
    Decimal value() const { return receivedQty * unitCost; }

    static GRNLineDetail fromJson(const Json& object);
};

// One posted goods-received note in full.
struct GRNDetail {
    QString id;
    QString grnNumber;
    QString supplierName;
    std::optional<QString> supplierDocumentNo;
    std::optional<QString> vehicleNo;
    std::optional<Decimal> netWeightKg;
    std::optional<QDateTime> postedAt;
    std::vector<GRNLineDetail> lines;

    static GRNDetail fromJson(const Json& object);
};

}  // namespace trovel
