#pragma once

#include "core/widgets/searched_list.h"
#include "features/platform/platform_tenant_records.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <vector>

namespace trovel {

class AppServices;

// The Devices tab of a tenant: a search by device name (when first shown, then 300 ms after the
// last change; only the latest search is shown), a revoke for each active or pending device, and
// "Generate Pairing Code", after which the list is searched again.
class TenantDevicesTab : public QWidget {
    Q_OBJECT
public:
    static constexpr int searchDelayMs = 300;

    TenantDevicesTab(AppServices& services, QString tenantId, QWidget* parent = nullptr);

    bool isLoading() const { return m_list->isLoading(); }
    const std::vector<PlatformDevice>& devices() const { return m_list->records(); }

    // Searches again in place, after the tenant changed elsewhere; a tab not yet shown waits.
    QCoro::Task<> refresh();

private:
    QWidget* makeRow(const PlatformDevice& device, QWidget* parent);
    QCoro::Task<> revoke(PlatformDevice device);
    QCoro::Task<> generatePairingCode();

    AppServices& m_services;
    QString m_tenantId;

    SearchedList<PlatformDevice>* m_list;
};

// "OTHER · Last seen 03 Mar 2025, 4:05 PM", or the platform alone for a device never seen.
QString platformDeviceLine(const PlatformDevice& device);

}  // namespace trovel
