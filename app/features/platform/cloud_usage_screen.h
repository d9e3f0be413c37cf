#pragma once

#include "core/ui/latest_load.h"
#include "features/platform/platform_service_records.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <vector>

class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace trovel {

class AppServices;
class ConsoleLoadFailure;
class Spinner;

// The console's Cloud Usage section: the providers' usage figures as the server last measured
// them, by provider in a fixed order (other providers are not shown), the server's usage alerts,
// and "Refresh now", which has the server poll at once and then reads the figures again.
class CloudUsageScreen : public QWidget {
    Q_OBJECT
public:
    explicit CloudUsageScreen(AppServices& services, QWidget* parent = nullptr);

    bool isLoading() const { return m_load.isLoading(); }
    bool isRefreshing() const { return m_refreshing; }
    QCoro::Task<> load();
    QCoro::Task<> refreshNow();

private:
    void showFigures();
    QWidget* providerCard(const QString& code, const QString& title, const QString& note);
    void applyState();

    AppServices& m_services;
    LatestLoad m_load;
    bool m_refreshing = false;
    std::vector<CloudUsageMetric> m_metrics;
    std::vector<CloudUsageAlert> m_alerts;
    QStackedWidget* m_pages;
    ConsoleLoadFailure* m_failure;
    QPushButton* m_refresh;
    Spinner* m_refreshSpinner;
    QWidget* m_figures;
    QVBoxLayout* m_figureRows;
};

}  // namespace trovel
