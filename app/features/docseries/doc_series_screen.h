#pragma once

#include "core/session/pending_writes.h"
#include "core/ui/latest_load.h"
#include "features/docseries/document_series.h"
#include "features/docseries/financial_year.h"
#include "features/docseries/new_financial_year_dialog.h"
#include "features/docseries/new_series_dialog.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class QPushButton;
class QStackedWidget;

namespace trovel {

class AppServices;
class ErrorBox;
class SeriesSection;

// "Financial Years & Document Series": the administrator opens and closes financial years and
// keeps the numbering series of the chosen one (adding, seeding and switching them). The first
// year is chosen on the first load and the choice survives reloads; the series shown always
// belong to the chosen year, a reply for another one is dropped. A failed load offers "Retry".
class DocSeriesScreen : public QWidget {
    Q_OBJECT
public:
    explicit DocSeriesScreen(AppServices& services, QWidget* parent = nullptr);

    const std::vector<FinancialYear>& years() const { return m_years; }
    const std::optional<QString>& selectedYearId() const { return m_selectedId; }
    const std::vector<DocumentSeries>& series() const { return m_series; }
    bool isLoadingYears() const { return m_yearLoad.isLoading(); }
    bool isLoadingSeries() const { return m_seriesLoad.isLoading(); }
    // The failure of either load, which replaces the whole body.
    const std::optional<QString>& error() const;

    QCoro::Task<> loadYears();
    QCoro::Task<> loadSeries(QString yearId);
    void selectYear(const QString& yearId);
    QCoro::Task<> openNewYear();
    QCoro::Task<> closeSelectedYear();
    QCoro::Task<> seedDefaults();
    QCoro::Task<> addSeries();
    QCoro::Task<> toggleSeries(DocumentSeries series);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    const FinancialYear* selectedYear() const;
    void forgetSeriesOfOtherYears();
    PendingWrite<NewSeriesResult> newSeriesFor(const QString& yearId);
    void rebuild();
    QWidget* buildContent();
    QWidget* buildYearCard(QWidget* parent);
    QWidget* buildSeriesSection(QWidget* parent);
    void showSeriesState();
    void placeFab();

    AppServices& m_services;
    std::vector<FinancialYear> m_years;
    std::optional<QString> m_selectedId;
    std::vector<DocumentSeries> m_series;
    std::optional<QString> m_seriesYearId;  // the year m_series belong to
    LatestLoad m_yearLoad{this, [this] { rebuild(); }};
    LatestLoad m_seriesLoad{this, [this] { showSeriesState(); }};

    PendingWrite<NewYearResult> m_newYear;

    QStackedWidget* m_body;
    ErrorBox* m_error;
    QWidget* m_content;  // the year card and the series, made anew for each state they show
    SeriesSection* m_section = nullptr;  // in m_content while a year is chosen
    QPushButton* m_fab;
};

}  // namespace trovel
