#pragma once

#include "core/session/pending_writes.h"
#include "core/widgets/searched_list.h"
#include "features/customers/customer_form_dialog.h"
#include "shared/customers/customer_summary.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class QLabel;
class QPushButton;

namespace trovel {

class AppServices;
class SearchField;

// The shop's directory of credit customers: the Customers tab, also opened from the home
// dashboard. It lists every customer on opening and searches again 300 ms after the last change
// of the field; a row opens the customer's ledger. Holders of credit.configure add customers.
class CustomerListScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int searchDelayMs = 300;

    explicit CustomerListScreen(AppServices& services, QWidget* parent = nullptr);

    bool isLoading() const { return m_list->isLoading(); }
    const std::vector<CustomerSummary>& customers() const { return m_list->records(); }
    const std::optional<QString>& errorText() const { return m_list->errorText(); }

    // Searches the field's text at once.
    QCoro::Task<> search();
    QCoro::Task<> addCustomer();

private:
    QCoro::Task<std::vector<CustomerSummary>> fetchCustomers(QString query);
    QCoro::Task<QString> postCustomer(CustomerFormResult customer, QString key);
    QWidget* makeRow(const CustomerSummary& customer, QWidget* parent);
    void openLedger(const QString& customerId);
    void showPermittedActions();

    AppServices& m_services;
    // A new customer whose sending failed, with its key, offered again by the next "Add Customer".
    PendingWrite<CustomerFormResult> m_create;

    SearchField* m_field;
    QLabel* m_count;
    SearchedList<CustomerSummary>* m_list;
    QPushButton* m_add;
};

}  // namespace trovel
