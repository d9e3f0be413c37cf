#pragma once

#include "core/ui/latest_load.h"
#include "features/pos/invoice_summary.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QTimer;

namespace trovel {

class AppServices;
class SearchResultsPanel;

// The archive of finalised sales invoices: a search over invoice numbers and customer names and
// the first 50 matches; a tap on a row opens that invoice. It lists at once on opening and
// searches again 300 ms after the last change of the field.
class InvoiceHistoryScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int searchDelayMs = 300;

    explicit InvoiceHistoryScreen(AppServices& services, QWidget* parent = nullptr);

    bool isLoading() const { return m_search.isLoading(); }
    const std::vector<InvoiceSummary>& invoices() const { return m_invoices; }
    const std::optional<QString>& errorText() const { return m_search.errorText(); }

private:
    void onQueryEdited(const QString& text);
    QCoro::Task<> search(QString query);
    void applyState();
    void rebuildRows();
    void open(const QString& invoiceId);

    AppServices& m_services;

    std::vector<InvoiceSummary> m_invoices;
    LatestLoad m_search;

    QTimer* m_delay;
    QLabel* m_count;
    QLineEdit* m_field;
    QAction* m_clear;
    SearchResultsPanel* m_results;
};

}  // namespace trovel
