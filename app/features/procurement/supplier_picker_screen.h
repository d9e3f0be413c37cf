#pragma once

#include "core/ui/latest_load.h"
#include "features/supplier/supplier_summary.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <vector>

class QTimer;

namespace trovel {

class AppServices;
class SearchField;
class SearchResultsPanel;

// "Select Supplier for GRN": searches the suppliers at once on opening and 300 ms after the
// last change of the field. Pushed as a route, it pops with the chosen SupplierSummary (as a
// QVariant), or with nothing on back. Only the latest search is shown.
class SupplierPickerScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int searchDelayMs = 300;

    explicit SupplierPickerScreen(AppServices& services, QWidget* parent = nullptr);

    bool isLoading() const { return m_search.isLoading(); }

private:
    QCoro::Task<> search(QString query);
    void applyState();
    void rebuildRows();
    void choose(const SupplierSummary& supplier);

    AppServices& m_services;
    std::vector<SupplierSummary> m_suppliers;
    LatestLoad m_search;

    QTimer* m_delay;
    SearchField* m_field;
    SearchResultsPanel* m_results;
};

}  // namespace trovel
