#include "core/ui/revoke_device.h"

#include "core/session/pending_writes.h"
#include "core/ui/navigator.h"

#include <QPointer>
#include <QWidget>

#include <optional>

namespace trovel {

QCoro::Task<> revokeDevice(QWidget* screen, PendingWrites& writes, DeviceToRevoke device,
                           std::function<QCoro::Task<>(QString reason, QString key)> post, Reload reload,
                           std::source_location where)
{
    const QPointer<QWidget> self(screen);
    const std::optional<QString> asked = co_await askRevokeDevice(screen, device.displayName, device.keys);
    if (!asked || !Navigator::stillOpen(self))
        co_return;
    const QString reason = asked->trimmed();
    PendingWrite<QString> pending = writes.entry<QString>(QStringLiteral("device revoke"), device.id);
    std::optional<PendingSend> sending = pending.send(reason);
    if (!sending)
        co_return;
    QCoro::Task<> write = post(reason, sending->key());
    if (co_await applyChange(screen, std::move(write), std::move(reload),
                             device.displayName + QStringLiteral(" has been revoked"), where))
        sending->succeeded();
}

}  // namespace trovel
