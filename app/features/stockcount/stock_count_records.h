#pragma once

#include "core/decimal.h"
#include "core/json/json.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace trovel {

// One count in the register.
struct StockCountSummary {
    QString id;
    QString locationName;
    QString countMode;  // "CYCLE" or "FULL"
    QString status;     // "IN_PROGRESS", "POSTED", "CANCELLED" or any other text
    QDateTime startedAt;

    static StockCountSummary fromJson(const Json& object);
    bool operator==(const StockCountSummary&) const = default;
};

// One counted product batch of a count; the variance is the server's.
struct CountLine {
    QString id;
    QString productName;
    QString sku;
    QString batchCode;
    Decimal expectedQty;
    Decimal countedQty;
    Decimal varianceQty;
    std::optional<QString> reason;

    static CountLine fromJson(const Json& object);
    bool operator==(const CountLine&) const = default;
};

// One count with its lines, in the server's order.
struct StockCountDetail {
    QString id;
    QString countMode;
    QString status;
    std::vector<CountLine> lines;

    static StockCountDetail fromJson(const Json& object);
    bool isInProgress() const { return status == QLatin1String("IN_PROGRESS"); }
};

// A batch of a product that can be counted at the count's location.
struct BatchOption {
    QString id;
    QString batchCode;
    Decimal availableQty;

    static BatchOption fromJson(const Json& object);
};

// The server's answer to posting a count.
struct PostCountResult {
    std::int64_t linesAdjusted = 0;
    Decimal netValueDelta;  // rupees, negative when the inventory's value falls

    static PostCountResult fromJson(const Json& object);
};

}  // namespace trovel
