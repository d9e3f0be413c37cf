/*
 * Shows a tenant's devices in a searched list, where they can be revoked and a pairing code can be
 * generated. The constructor gives the list its fetch call, its texts and makeRow(), which ties
 * each card's revoke button to revoke(). After a revoke, a closed pairing dialog or a change
 * elsewhere on the tenant, the rows are not patched here but fetched again through
 * m_list->reload().
 */
#include "features/platform/tenant_devices_tab.h"

#include "core/api/api_error.h"
#include "core/async/detach.h"
#include "core/format/date_format.h"
#include "core/ids/uuid.h"
#include "core/services/app_services.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/ui/dialogs.h"
#include "core/ui/first_show.h"
#include "core/ui/message_bar_host.h"
#include "core/ui/navigator.h"
#include "core/ui/revoke_device.h"
#include "core/widgets/device_card.h"
#include "core/widgets/floating_action_button.h"
#include "features/platform/console_list_tab.h"
#include "features/platform/pairing_code_dialog.h"
#include "features/platform/platform_api.h"
#include "features/platform/tenant_look.h"

#include <QPointer>

namespace trovel {

QString platformDeviceLine(const PlatformDevice& device)
{
    // Without a time the separator is dropped as well, so the line does not end in a dangling dot.
    if (!device.lastSeenAt)
        return device.platform;
    return device.platform + QStringLiteral(" · Last seen ") + formatDateTime(*device.lastSeenAt);
}

TenantDevicesTab::TenantDevicesTab(AppServices& services, QString tenantId, QWidget* parent)
    : QWidget(parent), m_services(services), m_tenantId(std::move(tenantId))
{
    const ConsoleListTexts texts{"tenant_devices_tab", "platform_device", "Search by device name", "devices",
                                 "No devices found", "link", "Generate Pairing Code",
                                 "platform_generate_pairing_code_fab"};
    const TenantListParts<PlatformDevice> parts = addTenantList(
        this, services.platformApiClient(), m_tenantId, &PlatformApi::listTenantDevices, texts,
        searchDelayMs, [this](const PlatformDevice& device, QWidget* parent) { return makeRow(device, parent); });
    m_list = parts.list;
    connect(parts.action, &QPushButton::clicked, this, [this] { detach(generatePairingCode()); });
    // Building the tab sends no request. Until this first search hasBegun() is meant to be false,
    // and refresh() then leaves the work to it.
    onFirstShow(this, [this] { detach(m_list->search()); });
}

QCoro::Task<> TenantDevicesTab::refresh()
{
    if (m_list->hasBegun())
        co_await m_list->reload();
}

QWidget* TenantDevicesTab::makeRow(const PlatformDevice& device, QWidget* parent)
{
    const DeviceCardContent content{device.id,
                                    device.displayName,
                                    device.status,
                                    consoleDeviceStatusColor(device.status),
                                    platformDeviceLine(device),
                                    AppColors::secondaryText};
    auto* row = new DeviceCard(content, {QStringLiteral("platform_device"), QStringLiteral("platform_revoke_device_")},
                               parent);
    // The handler captures a copy of the device, because the reference belongs to the caller and
    // need not outlive this call, while the click comes later.
    connect(row, &DeviceCard::revokeClicked, this, [this, device] { detach(revoke(device)); });
    return row;
}

// Takes the device by value, so the coroutine has its own copy while it waits for the dialog and
// the request, even if a reload replaces the row it came from.
QCoro::Task<> TenantDevicesTab::revoke(PlatformDevice device)
{
    DeviceToRevoke revoking{device.id, device.displayName,
                            {QStringLiteral("platform_revoke_reason_field"), QStringLiteral("platform_revoke_confirm_button")}};
    // The reason and the key both come from revokeDevice(); this only adds the tenant and the
    // device to them.
    const auto post = [this, id = device.id](QString reason, QString key) {
        return PlatformApi(m_services.platformApiClient()).revokeTenantDevice(m_tenantId, id, std::move(reason), std::move(key));
    };
    const Reload reload = [this] { return m_list->reload(); };
    co_await revokeDevice(this, m_services.platformApiClient().pendingWrites(), std::move(revoking), post, reload);
}

// The list is reloaded however the dialog was closed, since its result is not looked at. The tab
// itself may be gone by then, so self is tested before m_list is used.
QCoro::Task<> TenantDevicesTab::generatePairingCode()
{
    QPointer<TenantDevicesTab> self(this);
    auto* dialog = new PairingCodeDialog(m_services.platformApiClient(), m_tenantId, this);
    co_await showDialog(dialog);
    if (Navigator::stillOpen(self))
        co_await m_list->reload();
}

}  // namespace trovel
