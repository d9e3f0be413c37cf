#pragma once

#include "core/session/pending_writes.h"
#include "core/widgets/rows_in_place.h"
#include "features/stockcount/start_count_dialog.h"
#include "features/stockcount/stock_count_records.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <vector>

class QPushButton;

namespace trovel {

class AppServices;
class LoadView;

// "Stock Counts": the register of the shop's first 50 counts in the server's order, with
// "Start Count". Starting asks for a location and mode, creates the count and opens it; the
// register is read again whenever an opened count closes. A start whose reply was lost goes
// out again under the same key, and "Start Count" waits while one is on its way.
class StockCountHistoryScreen : public QWidget {
    Q_OBJECT
public:
    explicit StockCountHistoryScreen(AppServices& services, QWidget* parent = nullptr);

    bool isLoading() const;
    const std::vector<StockCountSummary>& counts() const { return m_counts; }

private:
    QCoro::Task<> load();
    QCoro::Task<> startCount();
    QCoro::Task<> openCount(QString countId);

    AppServices& m_services;
    PendingWrite<StartCountResult> m_start;
    std::vector<StockCountSummary> m_counts;

    LoadView* m_view;
    QWidget* m_rowsHolder;
    RowsInPlace<StockCountSummary> m_rows;
};

}  // namespace trovel
