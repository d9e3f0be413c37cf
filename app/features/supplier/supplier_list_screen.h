#pragma once

#include "core/session/pending_writes.h"
#include "core/ui/latest_load.h"
#include "features/supplier/supplier_fields.h"
#include "features/supplier/supplier_summary.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <vector>

class QLabel;
class QTimer;

namespace trovel {

class AppServices;
class FloatingActionButton;
class SearchField;
class SearchResultsPanel;

// The supplier directory, the shell's "Suppliers" tab: a search by name, code, mobile or GSTIN
// (at once on opening, then 300 ms after the last change), one card per supplier opening its
// detail, and "Add Supplier" for holders of supplier.manage. Only the latest search is shown.
class SupplierListScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int searchDelayMs = 300;

    explicit SupplierListScreen(AppServices& services, QWidget* parent = nullptr);

    bool isLoading() const { return m_search.isLoading(); }
    const std::vector<SupplierSummary>& suppliers() const { return m_suppliers; }

private:
    QCoro::Task<> search(QString query);
    QCoro::Task<> addSupplier();
    void applyState();
    void rebuildCards();
    void showPermissions();

    AppServices& m_services;
    std::vector<SupplierSummary> m_suppliers;
    LatestLoad m_search;
    // A create that failed keeps its key, so the same supplier sent again is a repeat.
    PendingWrite<SupplierFields> m_create;

    QTimer* m_delay;
    SearchField* m_field;
    QLabel* m_countChip;
    SearchResultsPanel* m_results;
    FloatingActionButton* m_add;
};

}  // namespace trovel
