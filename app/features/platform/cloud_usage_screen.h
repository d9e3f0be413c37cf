#pragma once

#include "core/ui/load_view.h"
#include "features/platform/platform_service_records.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <vector>

class QPushButton;
class QVBoxLayout;

namespace trovel {

class AppServices;
class Spinner;

// The console's Cloud Usage section: the providers' usage figures as the server last measured
// them, by provider in a fixed order (other providers are not shown), the server's usage alerts,
// and "Refresh now", which has the server poll at once and then reads the figures again.
class CloudUsageScreen : public QWidget {
    Q_OBJECT
public:
    explicit CloudUsageScreen(AppServices& services, QWidget* parent = nullptr);

    bool isLoading() const { return m_view->isLoading(); }
    bool isRefreshing() const { return m_refreshing; }
    QCoro::Task<> load();
    QCoro::Task<> refreshNow();

private:
    void showFigures();
    QWidget* providerCard(const QString& code, const QString& title, const QString& note);
    void showRefreshing();

    AppServices& m_services;
    bool m_refreshing = false;
    std::vector<CloudUsageMetric> m_metrics;
    std::vector<CloudUsageAlert> m_alerts;
    LoadView* m_view;
    QPushButton* m_refresh;
    Spinner* m_refreshSpinner;
    QWidget* m_figures;
    QVBoxLayout* m_figureRows;
};

}  // namespace trovel
