#pragma once

#include "core/ui/date_picker.h"
#include "core/ui/load_view.h"
#include "shared/reports/report_records.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <optional>

class QLabel;
class QToolButton;
class QVBoxLayout;

namespace trovel {

class AppServices;
class CardFrame;

// The sales of a period, today's at first: the range tile opens the range picker, the
// breakdown and the tenders show the summary last read, and the export names its file by the
// period that summary was read for. Another period empties the figures before its load, so none of
// the period before stand under it. A failure shows with "Retry", above the summary of a reload.
class SalesSummaryTab : public QWidget {
    Q_OBJECT
public:
    explicit SalesSummaryTab(AppServices& services, QWidget* parent = nullptr);

    QCoro::Task<> load();
    bool isLoading() const { return m_view->isLoading(); }
    const DateRange& range() const { return m_range; }
    const std::optional<SalesSummary>& summary() const { return m_summary; }

private:
    QCoro::Task<> pickRange();
    QCoro::Task<> exportCsv();
    void showSummary();
    void showActions();

    AppServices& m_services;
    DateRange m_range;
    std::optional<SalesSummary> m_summary;  // read for m_range: another range empties it first

    QLabel* m_rangeText;
    QToolButton* m_export;
    LoadView* m_view;
    CardFrame* m_breakdown;
    QVBoxLayout* m_breakdownRows;
    CardFrame* m_tenders;
    QVBoxLayout* m_tenderRows;
};

}  // namespace trovel
