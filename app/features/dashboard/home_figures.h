#pragma once

#include "core/decimal.h"
#include "shared/eod/eod_session.h"
#include "shared/reports/report_records.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace trovel {

// The home dashboard's figures; each keeps its value until a later load replaces it.
struct HomeFigures {
    int pendingSales = 0;
    std::optional<SalesSummary> todaySummary;
    std::optional<Decimal> receivablesTotal;
    int overLimitCustomers = 0;
    std::int64_t expiringBatches = 0;
    int lowStockProducts = 0;
    int outOfStockProducts = 0;
    std::optional<EodSession> cashSession;
    bool cashDayNotOpened = false;
};

enum class HomeAlertKind { queuedSales, expiringBatches, stock };

struct HomeAlert {
    HomeAlertKind kind;
    QString message;
    bool critical;
    QString button;
};

// The alert rows that apply, in the order shown.
std::vector<HomeAlert> homeAlerts(const HomeFigures& figures);

struct KeyFigure {
    QString title;
    QString value;
    QString caption;
    bool alert = false;  // the receivables card when a customer is over the limit
};

// Today's gross sales, the customer receivables and the cash session, in that order.
std::array<KeyFigure, 3> keyFigures(const HomeFigures& figures);

}  // namespace trovel
