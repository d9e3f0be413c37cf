#pragma once

#include "core/session/pending_writes.h"
#include "core/ui/load_view.h"
#include "features/docseries/document_series.h"
#include "features/docseries/financial_year.h"
#include "features/docseries/new_financial_year_dialog.h"
#include "features/docseries/new_series_dialog.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class QVBoxLayout;

namespace trovel {

class AppServices;
class FloatingActionButton;
class SeriesSection;

// "Financial Years & Document Series": the administrator opens and closes financial years and
// keeps the numbering series of the chosen one (adding, seeding and switching them). The first
// year is chosen on the first load and the choice survives reloads; the series shown always
// belong to the chosen year, a reply for another one is dropped. A failed load offers "Retry"; a
// failed load of the series stands in their section, under the year still to choose.
class DocSeriesScreen : public QWidget {
    Q_OBJECT
public:
    explicit DocSeriesScreen(AppServices& services, QWidget* parent = nullptr);

    const std::vector<FinancialYear>& years() const { return m_years; }
    const std::optional<QString>& selectedYearId() const { return m_selectedId; }
    const std::vector<DocumentSeries>& series() const { return m_series; }
    bool isLoadingYears() const { return m_yearView->isLoading(); }
    bool isLoadingSeries() const;
    // The failure of either load.
    const std::optional<QString>& error() const;

    QCoro::Task<> loadYears();
    QCoro::Task<> loadSeries(QString yearId);
    void selectYear(const QString& yearId);
    QCoro::Task<> openNewYear();
    QCoro::Task<> closeSelectedYear();
    QCoro::Task<> seedDefaults();
    QCoro::Task<> addSeries();
    QCoro::Task<> toggleSeries(DocumentSeries series);

private:
    const FinancialYear* selectedYear() const;
    void forgetSeriesOfOtherYears();
    PendingWrite<NewSeriesResult> newSeriesFor(const QString& yearId);
    QCoro::Task<> reloadSeriesOf(QString yearId);
    QWidget* buildContent();
    void showYears();
    void showAddEnabled();
    QWidget* buildYearCard(QWidget* parent);

    AppServices& m_services;
    std::vector<FinancialYear> m_years;
    std::optional<QString> m_selectedId;
    std::vector<DocumentSeries> m_series;
    std::optional<QString> m_seriesYearId;  // the year m_series belong to
    PendingWrite<NewYearResult> m_newYear;

    QVBoxLayout* m_column;
    QWidget* m_yearCard = nullptr;  // made anew for the years and the choice it shows
    SeriesSection* m_section;       // shown while a year is chosen
    LoadView* m_yearView;
    FloatingActionButton* m_fab;
};

}  // namespace trovel
