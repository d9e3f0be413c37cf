#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace trovel::demo {

// One received line as the note keeps it; amounts are decimal text as they travel.
struct DemoGrnLine {
    QString productId;
    QString batchCode;
    std::optional<QDate> mfgDate;
    std::optional<QDate> expiryDate;
    QString receivedQty;
    QString uomId;
    QString unitCost;
    QString qualityStatus;
};

// A posted goods-received note.
struct DemoGrn {
    QString id;
    QString grnNumber;
    QString supplierId;
    QString supplierDocumentNo;  // empty when none
    QString vehicleNo;           // empty when none
    QString locationId;
    QString netWeightKg;         // empty when no line was weighed
    QString overrideReason;      // empty unless the tare threshold was overridden
    QDateTime postedAt;
    std::vector<DemoGrnLine> lines;
};

// A posted buy-back from a customer.
struct DemoContra {
    QString id;
    QString contraNumber;
    QString customerId;
    QString locationId;
    QString totalValue;
    QDateTime postedAt;
};

// What came into the shop's stock on notes and contras.
struct DemoGoodsIn {
    std::vector<DemoGrn> grns;  // oldest first
    std::vector<DemoContra> contras;
    int nextGrnNumber = 1;
    int nextContraNumber = 1;
};

// The notes the seeded suppliers' ledgers name, dated back from now.
std::vector<DemoGrn> seededGrns(const QDateTime& now);

}  // namespace trovel::demo
