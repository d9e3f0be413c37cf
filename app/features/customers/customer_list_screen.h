#pragma once

#include "core/session/pending_writes.h"
#include "core/ui/latest_load.h"
#include "features/customers/customer_form_dialog.h"
#include "features/customers/customer_summary.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QTimer;

namespace trovel {

class AppServices;
class SearchField;
class SearchResultsPanel;

// The shop's directory of credit customers: the Customers tab, also opened from the home
// dashboard. It lists every customer on opening and searches again 300 ms after the last change
// of the field; a row opens the customer's ledger. Holders of credit.configure add customers.
class CustomerListScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int searchDelayMs = 300;

    explicit CustomerListScreen(AppServices& services, QWidget* parent = nullptr);

    bool isLoading() const { return m_search.isLoading(); }
    const std::vector<CustomerSummary>& customers() const { return m_customers; }
    const std::optional<QString>& errorText() const { return m_search.errorText(); }

    QCoro::Task<> search(QString query);
    QCoro::Task<> addCustomer();

private:
    void applyState();
    void rebuildRows();
    void openLedger(const QString& customerId);
    void showPermittedActions();

    AppServices& m_services;
    std::vector<CustomerSummary> m_customers;
    LatestLoad m_search;
    // A new customer whose sending failed, with its key, offered again by the next "Add Customer".
    PendingWrite<CustomerFormResult> m_create;

    QTimer* m_delay;
    SearchField* m_field;
    QLabel* m_count;
    SearchResultsPanel* m_results;
    QPushButton* m_add;
};

}  // namespace trovel
