#pragma once

#include "core/decimal.h"
#include "core/json/json.h"
#include "shared/catalogue/product.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace trovel {

// The tare methods of a weighed line.
inline const QString measuredTare = QStringLiteral("MEASURED");
inline const QString standardTarePerBag = QStringLiteral("STANDARD_PER_BAG");

// One received line of a goods-received note as the client holds it before posting.
struct GRNLineDraft {
    Product product;
    QString batchCode;  // trimmed, never empty
    std::optional<QDate> manufactureDate;
    std::optional<QDate> expiryDate;
    Decimal receivedQty;  // above zero, in the product's purchase unit
    Decimal unitCost;     // zero or more
    QString qualityStatus;
    bool captureWeight = false;
    std::optional<Decimal> grossWeightKg{};  // only when weighed
    QString tareMethod = measuredTare;       // kept also when not weighed
    std::optional<Decimal> measuredTareKg{};
    std::optional<std::int64_t> bagCount{};
    std::optional<Decimal> standardTarePerBagKg{};

    // The line's object of the post body (without its location): decimals in plain form, dates as
    // calendar dates, the weighing keys only with a gross weight and by tare method.
    Json toJson() const;
    // The same line is one that posts the same.
    bool operator==(const GRNLineDraft& other) const { return toJson() == other.toJson(); }

    // A calendar date as the body carries it; none stays none.
    static std::optional<QString> dateStr(const std::optional<QDate>& date);
};

}  // namespace trovel
