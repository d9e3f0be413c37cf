#pragma once

#include "core/decimal.h"
#include "core/json/json.h"
#include "shared/reports/tender_total.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace trovel {

// One product of the stock-on-hand report.
struct StockOnHandLine {
    QString productId;
    QString sku;
    QString name;
    Decimal totalAvailable;  // over all batches
    std::int64_t batchCount = 0;
    bool expiringWithin30Days = false;
    std::optional<QDate> nearestExpiry;  // the calendar date, as sent

    static StockOnHandLine fromJson(const Json& object);
};

// One customer of the customer-balances report.
struct CustomerBalance {
    QString customerId;
    QString name;
    Decimal balance;  // owed by the customer
    Decimal creditLimit;

    static CustomerBalance fromJson(const Json& object);
    // Strictly above the limit; with a limit of zero every positive balance is.
    bool isOverLimit() const { return balance > creditLimit; }
};

// The sales of a date range.
struct SalesSummary {
    std::int64_t invoiceCount = 0;
    Decimal grossSales;
    Decimal discountTotal;
    Decimal taxTotal;
    Decimal netSales;
    std::vector<TenderTotal> byTender;  // in the server's order; may be empty

    static SalesSummary fromJson(const Json& object);
};

// One recorded cash day.
struct EodHistoryEntry {
    QDate businessDate;  // the calendar date, as sent
    Decimal openingCash;
    Decimal cashSales;
    Decimal cashRefunds;
    Decimal expectedCash;
    std::optional<Decimal> actualCash;  // counted at the close
    std::optional<Decimal> variance;
    QString status;

    static EodHistoryEntry fromJson(const Json& object);
};

}  // namespace trovel
