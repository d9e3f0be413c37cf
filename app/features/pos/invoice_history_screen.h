#pragma once

#include "core/widgets/searched_list.h"
#include "features/pos/invoice_summary.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class QLabel;

namespace trovel {

class AppServices;
class SearchField;

// The archive of finalised sales invoices: a search over invoice numbers and customer names and
// the first 50 matches; a tap on a row opens that invoice. It lists at once on opening and
// searches again 300 ms after the last change of the field.
class InvoiceHistoryScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int searchDelayMs = 300;

    explicit InvoiceHistoryScreen(AppServices& services, QWidget* parent = nullptr);

    bool isLoading() const { return m_list->isLoading(); }
    const std::vector<InvoiceSummary>& invoices() const { return m_list->records(); }
    const std::optional<QString>& errorText() const { return m_list->errorText(); }

private:
    QCoro::Task<std::vector<InvoiceSummary>> fetchInvoices(QString query);
    QWidget* makeRow(const InvoiceSummary& invoice, QWidget* parent);
    void open(const QString& invoiceId);

    AppServices& m_services;

    QLabel* m_count;
    SearchField* m_field;
    SearchedList<InvoiceSummary>* m_list;
};

}  // namespace trovel
