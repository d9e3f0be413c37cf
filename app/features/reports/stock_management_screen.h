#pragma once

#include "core/ui/load_view.h"
#include "features/reports/stock_line_model.h"
#include "shared/reports/stock_summary.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <array>
#include <optional>

class QPushButton;
class QWidget;

namespace trovel {

class AppServices;
class SearchField;
class StockLineList;

// "Stock Management": the live stock list. The search and the three status filters narrow the
// stock summary on the client; the filter chips carry the server's counts. Each card switches
// its product's stock alerts; while one change runs every switch is disabled. A change whose
// write the server took is reported after the reload, even when reading the product back fails.
class StockManagementScreen : public QWidget {
    Q_OBJECT
public:
    explicit StockManagementScreen(AppServices& services, QWidget* parent = nullptr);

    bool isLoading() const { return m_view->isLoading(); }
    bool isToggling() const { return m_toggling; }
    const StockLineModel& lines() const { return m_model; }
    StockLineList* list() const { return m_list; }

private:
    QCoro::Task<> load();
    QCoro::Task<> toggleAlerts(StockSummaryLine line, bool enabled);
    void chooseFilter(StockFilter filter);
    void refilter();
    void showChipsAndSwitches();

    AppServices& m_services;
    std::optional<StockSummary> m_summary;
    StockFilter m_filter = StockFilter::all;
    bool m_toggling = false;
    StockLineModel m_model;

    SearchField* m_search;
    QWidget* m_chipRow;
    std::array<QPushButton*, 3> m_chips{};
    StockLineList* m_list;
    LoadView* m_view;
};

}  // namespace trovel
