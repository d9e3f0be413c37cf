#pragma once

#include "core/async/latest_request.h"
#include "core/session/pending_writes.h"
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
class QVBoxLayout;

namespace trovel {

class AppServices;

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
    bool isLoadingYears() const { return m_loadingYears; }
    bool isLoadingSeries() const { return m_loadingSeries; }
    const std::optional<QString>& error() const { return m_error; }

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
    PendingWrite<NewSeriesResult> newSeriesFor(const QString& yearId);
    void rebuild();
    QWidget* buildContent();
    QWidget* buildYearCard(QWidget* parent);
    QWidget* buildSeriesSection(QWidget* parent);
    void placeFab();

    AppServices& m_services;
    std::vector<FinancialYear> m_years;
    std::optional<QString> m_selectedId;
    std::vector<DocumentSeries> m_series;
    bool m_loadingYears = true;
    bool m_loadingSeries = false;
    std::optional<QString> m_error;
    LatestRequest m_yearLoads;
    LatestRequest m_seriesLoads;

    PendingWrite<NewYearResult> m_newYear;

    QVBoxLayout* m_body;
    QWidget* m_content = nullptr;
    QPushButton* m_fab;
};

}  // namespace trovel
