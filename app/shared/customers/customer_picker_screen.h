#pragma once

#include "core/widgets/searched_list.h"
#include "shared/customers/customer_summary.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

namespace trovel {

class ApiClient;
class AppServices;
class SearchField;

// The customer directory of the counter. Pushed as a route; a tap on a row pops it with that
// row's CustomerSummary (as a QVariant), the back button pops it with nothing. It lists the
// directory at once on opening and searches again 300 ms after the last change of the field.
class CustomerPickerScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int searchDelayMs = 300;

    explicit CustomerPickerScreen(AppServices& services, QWidget* parent = nullptr);

    bool isLoading() const { return m_list->isLoading(); }
    const std::vector<CustomerSummary>& customers() const { return m_list->records(); }
    const std::optional<QString>& errorText() const { return m_list->errorText(); }

private:
    QCoro::Task<std::vector<CustomerSummary>> fetchCustomers(QString query);
    QWidget* makeRow(const CustomerSummary& customer, QWidget* parent);
    void choose(const CustomerSummary& customer);

    ApiClient& m_api;

    SearchField* m_field;
    SearchedList<CustomerSummary>* m_list;
};

}  // namespace trovel
