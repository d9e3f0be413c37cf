/*
 * Sends a device revoke only after the user confirms: the dialog gives the reason, the reason
 * gives the repeat key, and the key goes into the post that runWrite awaits.
 */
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
    // An empty reason still counts as a yes; only none stops here.
    if (!asked || !Navigator::stillOpen(self))
        co_return;
    // Trimmed before it becomes the draft, so "lost " and "lost" are one reason.
    const QString reason = asked->trimmed();
    PendingWrite<QString> pending = writes.entry<QString>(QStringLiteral("device revoke"), device.id);
    std::optional<PendingSend> sending = pending.send(reason);
    if (!sending)
        co_return;
    // Reads the key before the sending moves into the options.
    QCoro::Task<> write = post(reason, sending->key());
    WriteOptions<void> options;
    options.done = device.displayName + QStringLiteral(" has been revoked");
    options.reload = std::move(reload);
    options.sending.emplace(std::move(*sending));
    co_await runWrite(screen, std::move(write), std::move(options), where);
}

}  // namespace trovel
