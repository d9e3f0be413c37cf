#pragma once

#include "features/reports/report_list_tab.h"
#include "shared/reports/report_records.h"

#include <vector>

namespace trovel {

// The cards of each list report, one per record in the server's order.
std::vector<ReportCard> stockOnHandCards(const std::vector<StockOnHandLine>& lines);
std::vector<ReportCard> customerBalanceCards(const std::vector<CustomerBalance>& customers);
std::vector<ReportCard> eodHistoryCards(const std::vector<EodHistoryEntry>& days);

// Stock on hand: every product's available quantity, batch count and nearest expiry.
class StockOnHandTab : public ReportListTab {
    Q_OBJECT
public:
    explicit StockOnHandTab(AppServices& services, QWidget* parent = nullptr);
};

// Customer balances beside their credit limits.
class CustomerBalancesTab : public ReportListTab {
    Q_OBJECT
public:
    explicit CustomerBalancesTab(AppServices& services, QWidget* parent = nullptr);
};

// The recorded cash days; the history has no range.
class EodHistoryTab : public ReportListTab {
    Q_OBJECT
public:
    explicit EodHistoryTab(AppServices& services, QWidget* parent = nullptr);
};

}  // namespace trovel
