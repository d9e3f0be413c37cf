#pragma once

#include "core/ui/latest_load.h"
#include "features/customers/customer_summary.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class QAction;
class QLineEdit;
class QTimer;

namespace trovel {

class ApiClient;
class AppServices;
class SearchResultsPanel;

// The customer directory of the counter. Pushed as a route; a tap on a row pops it with that
// row's CustomerSummary (as a QVariant), the back button pops it with nothing. It lists the
// directory at once on opening and searches again 300 ms after the last change of the field.
class CustomerPickerScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int searchDelayMs = 300;

    explicit CustomerPickerScreen(AppServices& services, QWidget* parent = nullptr);

    bool isLoading() const { return m_search.isLoading(); }
    const std::vector<CustomerSummary>& customers() const { return m_customers; }
    const std::optional<QString>& errorText() const { return m_search.errorText(); }

private:
    void onQueryEdited(const QString& text);
    QCoro::Task<> search(QString query);
    // Shows the current state.
    void applyState();
    void rebuildRows();
    void choose(const CustomerSummary& customer);

    ApiClient& m_api;

    std::vector<CustomerSummary> m_customers;
    LatestLoad m_search;

    QTimer* m_delay;
    QLineEdit* m_field;
    QAction* m_clear;
    SearchResultsPanel* m_results;
};

}  // namespace trovel
