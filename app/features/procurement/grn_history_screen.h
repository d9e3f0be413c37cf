#pragma once

#include "core/ui/latest_load.h"
#include "features/procurement/grn_records.h"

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

// "GRN History": the posted goods-received notes matching the search (number or supplier name),
// the first 50; a row opens its note. It lists at once on opening and searches again 300 ms
// after the last change of the field. Only the latest search is shown.
class GrnHistoryScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int searchDelayMs = 300;

    explicit GrnHistoryScreen(AppServices& services, QWidget* parent = nullptr);

    bool isLoading() const { return m_search.isLoading(); }
    const std::vector<GRNSummary>& grns() const { return m_grns; }
    const std::optional<QString>& errorText() const { return m_search.errorText(); }

private:
    void onQueryEdited(const QString& text);
    QCoro::Task<> search(QString query);
    void applyState();
    void rebuildRows();
    void open(const QString& grnId);

    AppServices& m_services;
    std::vector<GRNSummary> m_grns;
    LatestLoad m_search;

    QTimer* m_delay;
    QLabel* m_count;
    QLineEdit* m_field;
    QAction* m_clear;
    SearchResultsPanel* m_results;
};

}  // namespace trovel
