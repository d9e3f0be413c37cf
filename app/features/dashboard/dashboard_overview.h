#pragma once

#include "core/decimal.h"
#include "core/json/json.h"
#include "shared/reports/tender_total.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace trovel {

// The sales of one period.
struct PeriodSales {
    std::int64_t invoiceCount = 0;
    Decimal netSales;
    std::vector<TenderTotal> byTender;  // in the server's order

    static PeriodSales fromJson(const Json& object);
};

// One day of the sales trend.
struct DailySalesPoint {
    QDate date;  // the calendar day, as sent: a date-time gives its own date, unshifted
    std::int64_t invoiceCount = 0;
    Decimal netSales;

    static DailySalesPoint fromJson(const Json& object);
};

// A best seller of the last 30 days.
struct TopProductLine {
    QString name;
    Decimal revenue;

    static TopProductLine fromJson(const Json& object);
};

struct DashboardStockHealth {
    std::int64_t totalProducts = 0;
    std::int64_t inStock = 0;
    std::int64_t lowStock = 0;
    std::int64_t outOfStock = 0;
    Decimal totalStockValue;

    static DashboardStockHealth fromJson(const Json& object);
};

// A customer who owes the shop.
struct ReceivableLine {
    QString name;
    Decimal balance;

    static ReceivableLine fromJson(const Json& object);
};

// A supplier whom the shop owes.
struct PayableLine {
    QString name;
    Decimal payable;

    static PayableLine fromJson(const Json& object);
};

struct RecentInvoiceLine {
    QString invoiceNumber;
    std::optional<QString> customerName;  // none for a walk-in sale
    Decimal grandTotal;
    QString paymentStatus;
    std::optional<QDateTime> finalizedAt;

    static RecentInvoiceLine fromJson(const Json& object);
};

// The shop's business at a glance, as the server computes it.
struct DashboardOverview {
    PeriodSales today;
    PeriodSales yesterday;
    PeriodSales last30Days;
    std::vector<DailySalesPoint> salesTrend;
    std::vector<TopProductLine> topProducts;
    DashboardStockHealth stockHealth;
    std::vector<ReceivableLine> receivables;
    Decimal totalReceivables;
    std::vector<PayableLine> payables;
    Decimal totalPayables;
    std::vector<RecentInvoiceLine> recentInvoices;

    static DashboardOverview fromJson(const Json& object);

    // Today's net sales against yesterday's, in percent; none when yesterday sold nothing. The
    // difference is taken over the size of yesterday's figure, so a rise after a day of net
    // refunds still reads as a rise.
    std::optional<double> netSalesGrowthPct() const;
};

}  // namespace trovel
