#pragma once

#include "core/devices/registered_device.h"
#include "core/widgets/searched_list.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <vector>

class QLineEdit;

namespace trovel {

class AppServices;

// The shop's registered devices: search them by name, revoke one that is still active or
// pending, and open the code generator to pair a new one.
class DeviceManagementScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int searchDelayMs = 300;

    explicit DeviceManagementScreen(AppServices& services, QWidget* parent = nullptr);

    bool isLoading() const { return m_list->isLoading(); }
    const std::vector<RegisteredDevice>& devices() const { return m_list->records(); }

private:
    QWidget* makeRow(const RegisteredDevice& device, QWidget* parent);
    QCoro::Task<std::vector<RegisteredDevice>> fetchDevices(QString query);
    QCoro::Task<> revoke(RegisteredDevice device);

    AppServices& m_services;
    QLineEdit* m_search;
    SearchedList<RegisteredDevice>* m_list;
};

}  // namespace trovel
