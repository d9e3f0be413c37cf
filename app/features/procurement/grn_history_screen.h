#pragma once

#include "core/widgets/searched_list.h"
#include "features/procurement/grn_records.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class QLabel;

namespace trovel {

class AppServices;
class SearchField;

// "GRN History": the posted goods-received notes matching the search (number or supplier name),
// the first 50; a row opens its note. It lists at once on opening and searches again 300 ms
// after the last change of the field. Only the latest search is shown.
class GrnHistoryScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int searchDelayMs = 300;

    explicit GrnHistoryScreen(AppServices& services, QWidget* parent = nullptr);

    bool isLoading() const { return m_list->isLoading(); }
    const std::vector<GRNSummary>& grns() const { return m_list->records(); }
    const std::optional<QString>& errorText() const { return m_list->errorText(); }

private:
    QCoro::Task<std::vector<GRNSummary>> fetchGrns(QString query);
    QWidget* makeRow(const GRNSummary& grn, QWidget* parent);
    void open(const QString& grnId);

    AppServices& m_services;

    QLabel* m_count;
    SearchField* m_field;
    SearchedList<GRNSummary>* m_list;
};

}  // namespace trovel
