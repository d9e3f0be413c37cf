#pragma once

#include "core/ui/load_view.h"
#include "features/reports/report_card_list.h"
#include "features/reports/report_exports.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QListView;
class QPushButton;

namespace trovel {

class ApiClient;
class AppServices;

// A report as a list page shows it: its cards, and the export of the same records for a day.
struct LoadedReport {
    std::vector<ReportCard> cards;
    std::function<CsvExport(QDate today)> exportFor;
};

// The page of a list report: a spinner while it loads, the failure with "Retry", a single line
// when the report is empty, else a count chip with "Export CSV" over one card per record. It
// loads as it is made and again on reload, which keeps the cards on view; only the reply to the
// latest load is shown.
class ReportListTab : public QWidget {
    Q_OBJECT
public:
    struct Texts {
        QString listKey;
        QString exportKey;
        QString emptyText;
        QString countSuffix;  // after the number of records
    };
    using Loader = std::function<QCoro::Task<LoadedReport>(ApiClient&)>;

    ReportListTab(AppServices& services, Texts texts, Loader loader, QWidget* parent);

    QCoro::Task<> load();
    bool isLoading() const { return m_view->isLoading(); }
    const ReportCardModel& model() const { return m_model; }

private:
    QCoro::Task<> exportCsv();

    AppServices& m_services;
    Texts m_texts;
    Loader m_loader;
    std::function<CsvExport(QDate)> m_exportFor;
    ReportCardModel m_model;

    LoadView* m_view;
    QLabel* m_count;
    QListView* m_list;
};

}  // namespace trovel
