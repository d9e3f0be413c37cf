#include "features/platform/tenant_devices_tab.h"

#include "core/api/api_error.h"
#include "core/async/detach.h"
#include "core/devices/device_revoking.h"
#include "core/format/date_format.h"
#include "core/ids/uuid.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/ui/apply_change.h"
#include "core/ui/dialogs.h"
#include "core/ui/message_bar_host.h"
#include "core/ui/navigator.h"
#include "core/ui/revoke_device_dialog.h"
#include "core/widgets/card_frame.h"
#include "core/widgets/floating_action_button.h"
#include "core/widgets/icon_font.h"
#include "core/widgets/styled_label.h"
#include "features/platform/console_list_tab.h"
#include "features/platform/pairing_code_dialog.h"
#include "features/platform/platform_api.h"
#include "features/platform/tenant_look.h"
#include "root/app_services.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace trovel {

QString platformDeviceLine(const PlatformDevice& device)
{
    if (!device.lastSeenAt)
        return device.platform;
    return device.platform + QStringLiteral(" · Last seen ") + formatDateTime(*device.lastSeenAt);
}

PlatformDeviceRow::PlatformDeviceRow(const PlatformDevice& device, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("platform_device_item_") + device.id);
    auto* card = new CardFrame(this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card);

    auto* icon = new QLabel(card);
    icon->setFixedSize(40, 40);
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(IconFont::icon(QStringLiteral("phone_android"), AppColors::secondaryText, 22).pixmap(22, 22));
    icon->setStyleSheet(QStringLiteral("QLabel { background: %1; border-radius: 10px; }").arg(AppColors::chipGrey.name()));

    QLabel* name = styledLabel(device.displayName, 15, QFont::Bold, AppColors::mainText, card);
    name->setObjectName(QStringLiteral("platform_device_name"));
    name->setWordWrap(false);
    auto* heading = new QHBoxLayout;
    heading->setSpacing(8);
    heading->addWidget(name);
    heading->addWidget(statusPill(device.status, consoleDeviceStatusColor(device.status),
                                  QStringLiteral("platform_device_status"), card));
    heading->addStretch(1);
    QLabel* line = styledLabel(platformDeviceLine(device), 12, QFont::Normal, AppColors::secondaryText, card);
    line->setObjectName(QStringLiteral("platform_device_line"));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addLayout(heading);
    texts->addWidget(line);

    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(14, 12, 10, 12);
    row->setSpacing(12);
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addLayout(texts, 1);
    if (deviceCanBeRevoked(device.status)) {
        auto* revoke = new QToolButton(card);
        revoke->setObjectName(QStringLiteral("platform_revoke_device_") + device.id);
        revoke->setIcon(IconFont::icon(QStringLiteral("block"), AppColors::error, 22));
        revoke->setIconSize(QSize(22, 22));
        revoke->setToolTip(QStringLiteral("Revoke"));
        revoke->setAccessibleName(QStringLiteral("Revoke"));
        revoke->setAutoRaise(true);
        revoke->setCursor(Qt::PointingHandCursor);
        connect(revoke, &QToolButton::clicked, this, &PlatformDeviceRow::revokeClicked);
        row->addWidget(revoke, 0, Qt::AlignVCenter);
    }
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
}

QCoro::Task<> TenantDevicesTab::refresh()
{
    if (m_searched)
        co_await m_list->reload();
}

void TenantDevicesTab::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_searched)
        return;
    m_searched = true;
    detach(m_list->search());
}

QWidget* TenantDevicesTab::makeRow(const PlatformDevice& device, QWidget* parent)
{
    auto* row = new PlatformDeviceRow(device, parent);
    connect(row, &PlatformDeviceRow::revokeClicked, this, [this, device] { detach(revoke(device)); });
    return row;
}

QCoro::Task<> TenantDevicesTab::revoke(PlatformDevice device)
{
    QPointer<TenantDevicesTab> self(this);
    // Named before the await: a temporary held across co_await is destroyed twice by this compiler.
    const RevokeDeviceKeys keys{QStringLiteral("platform_revoke_reason_field"),
                                QStringLiteral("platform_revoke_confirm_button")};
    const std::optional<QString> reason = co_await askRevokeDevice(this, device.displayName, keys);
    if (!reason || !Navigator::stillOpen(self))
        co_return;
    PlatformApi api(m_services.platformApiClient());
    QCoro::Task<> write = api.revokeTenantDevice(m_tenantId, device.id, reason->trimmed(), newUuidV4());
    const Reload reload = [this] { return m_list->reload(); };
    co_await applyChange(this, std::move(write), reload, device.displayName + QStringLiteral(" has been revoked"));
}

QCoro::Task<> TenantDevicesTab::generatePairingCode()
{
    QPointer<TenantDevicesTab> self(this);
    auto* dialog = new PairingCodeDialog(m_services.platformApiClient(), m_tenantId, this);
    co_await showDialog(dialog);
    if (Navigator::stillOpen(self))
        co_await m_list->search();
}

}  // namespace trovel
