#pragma once

#include "core/session/pending_writes.h"
#include "core/widgets/searched_list.h"
#include "shared/suppliers/supplier_fields.h"
#include "shared/suppliers/supplier_summary.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <vector>

class QLabel;

namespace trovel {

class AppServices;
class FloatingActionButton;
class SearchField;

// The supplier directory, the shell's "Suppliers" tab: a search by name, code, mobile or GSTIN
// (at once on opening, then 300 ms after the last change), one card per supplier opening its
// detail, and "Add Supplier" for holders of supplier.manage. Only the latest search is shown.
class SupplierListScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int searchDelayMs = 300;

    explicit SupplierListScreen(AppServices& services, QWidget* parent = nullptr);

    bool isLoading() const { return m_list->isLoading(); }
    const std::vector<SupplierSummary>& suppliers() const { return m_list->records(); }

private:
    QCoro::Task<std::vector<SupplierSummary>> fetchSuppliers(QString query);
    QCoro::Task<QString> postSupplier(SupplierFields supplier, QString key);
    QWidget* makeCard(const SupplierSummary& supplier, QWidget* parent);
    QCoro::Task<> addSupplier();
    void showPermissions();

    AppServices& m_services;
    // A create that failed keeps its key, so the same supplier sent again is a repeat.
    PendingWrite<SupplierFields> m_create;

    SearchField* m_field;
    QLabel* m_countChip;
    SearchedList<SupplierSummary>* m_list;
    FloatingActionButton* m_add;
};

}  // namespace trovel
