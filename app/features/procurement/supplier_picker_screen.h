#pragma once

#include "core/widgets/searched_list.h"
#include "shared/suppliers/supplier_summary.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <vector>

namespace trovel {

class AppServices;
class SearchField;

// "Select Supplier for GRN": searches the suppliers at once on opening and 300 ms after the
// last change of the field. Pushed as a route, it pops with the chosen SupplierSummary (as a
// QVariant), or with nothing on back. Only the latest search is shown.
class SupplierPickerScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int searchDelayMs = 300;

    explicit SupplierPickerScreen(AppServices& services, QWidget* parent = nullptr);

    bool isLoading() const { return m_list->isLoading(); }

private:
    QCoro::Task<std::vector<SupplierSummary>> fetchSuppliers(QString query);
    QWidget* makeRow(const SupplierSummary& supplier, QWidget* parent);
    void choose(const SupplierSummary& supplier);

    AppServices& m_services;

    SearchField* m_field;
    SearchedList<SupplierSummary>* m_list;
};

}  // namespace trovel
