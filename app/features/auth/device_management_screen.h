#pragma once

#include "core/devices/registered_device.h"
#include "core/ui/latest_load.h"

#include <QCoro/QCoroTask>
#include <QTimer>
#include <QWidget>

#include <optional>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QProgressBar;
class QStackedWidget;
class QVBoxLayout;

namespace trovel {

class AppServices;
class EmptyState;

// The shop's registered devices: search them by name, revoke one that is still active or
// pending, and open the code generator to pair a new one.
class DeviceManagementScreen : public QWidget {
    Q_OBJECT
public:
    explicit DeviceManagementScreen(AppServices& services, QWidget* parent = nullptr);

private:
    void queueSearch(const QString& text);
    QCoro::Task<> search(QString query);
    QCoro::Task<> revoke(RegisteredDevice device);
    void showState();
    void showDevices();

    AppServices& m_services;
    QTimer m_delayedSearch;
    QString m_delayedQuery;
    std::vector<RegisteredDevice> m_devices;

    QLineEdit* m_search;
    QAction* m_clear;
    QProgressBar* m_progress;
    QLabel* m_errorBox;
    QStackedWidget* m_results;
    QWidget* m_list;
    QVBoxLayout* m_rows;
    EmptyState* m_empty;
    LatestLoad m_load{this, [this] { showState(); }};
};

}  // namespace trovel
