#pragma once

#include "core/ui/date_picker.h"
#include "core/ui/latest_load.h"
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
class ErrorBox;
class Spinner;

// The sales of a period, today's at first: the range tile opens the range picker, the
// breakdown and the tenders show the summary last read, and the export names its file by the
// period that summary was read for. A failure shows with "Retry": above the summary read before
// when the period is the same, in its place when another period was picked.
class SalesSummaryTab : public QWidget {
    Q_OBJECT
public:
    explicit SalesSummaryTab(AppServices& services, QWidget* parent = nullptr);

    QCoro::Task<> load();
    bool isLoading() const { return m_load.isLoading(); }
    const DateRange& range() const { return m_range; }
    const std::optional<SalesSummary>& summary() const { return m_summary; }

private:
    QCoro::Task<> pickRange();
    QCoro::Task<> exportCsv();
    void applyState();
    void showSummary();

    AppServices& m_services;
    DateRange m_range;
    std::optional<SalesSummary> m_summary;
    DateRange m_summaryRange;  // the period m_summary was read for
    LatestLoad m_load{this, [this] { applyState(); }};

    QLabel* m_rangeText;
    QToolButton* m_export;
    Spinner* m_spinner;
    ErrorBox* m_error;
    CardFrame* m_breakdown;
    QVBoxLayout* m_breakdownRows;
    CardFrame* m_tenders;
    QVBoxLayout* m_tenderRows;
};

}  // namespace trovel
