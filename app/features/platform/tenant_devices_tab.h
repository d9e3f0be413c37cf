#pragma once

#include "core/ui/latest_load.h"
#include "features/platform/platform_tenant_records.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <vector>

class QTimer;

namespace trovel {

class AppServices;
class SearchField;
class SearchResultsPanel;

// The Devices tab of a tenant: a search by device name (when first shown, then 300 ms after the
// last change; only the latest search is shown), a revoke for each active or pending device, and
// "Generate Pairing Code", after which the list is searched again.
class TenantDevicesTab : public QWidget {
    Q_OBJECT
public:
    static constexpr int searchDelayMs = 300;

    TenantDevicesTab(AppServices& services, QString tenantId, QWidget* parent = nullptr);

    bool isLoading() const { return m_search.isLoading(); }
    const std::vector<PlatformDevice>& devices() const { return m_devices; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QCoro::Task<> search(QString query);
    QCoro::Task<> revoke(PlatformDevice device);
    QCoro::Task<> generatePairingCode();
    void applyState();
    void rebuildRows();

    AppServices& m_services;
    QString m_tenantId;
    std::vector<PlatformDevice> m_devices;
    LatestLoad m_search;
    bool m_searched = false;

    QTimer* m_delay;
    SearchField* m_field;
    SearchResultsPanel* m_results;
};

// One device of a tenant: its name with the status pill, the platform and last sighting, and a
// rose revoke button while it is active or pending.
class PlatformDeviceRow : public QWidget {
    Q_OBJECT
public:
    explicit PlatformDeviceRow(const PlatformDevice& device, QWidget* parent = nullptr);

Q_SIGNALS:
    void revokeClicked();
};

// "OTHER · Last seen 03 Mar 2025, 4:05 PM", or the platform alone for a device never seen.
QString platformDeviceLine(const PlatformDevice& device);

}  // namespace trovel
