/*
 * Decides whether the signed-in shop may be left while it has a charged sale that reached neither
 * the server nor the outbox. It asks UnsavedSales for that sale, tries once more to write it to
 * the local store, and lets the result choose the wording and colour of the question. With no such
 * sale it answers true without a dialog.
 */
#include "shared/sales/unsaved_sale_warning.h"

#include "core/local/local_database.h"
#include "core/services/app_services.h"
#include "core/theme/app_colors.h"
#include "core/ui/dialogs.h"
#include "shared/sales/unsaved_sales.h"

#include <QPointer>
#include <QWidget>

namespace trovel {

QCoro::Task<bool> mayLeaveUnsavedSale(QWidget* parent, AppServices& services, QString leaveLabel)
{
    // The parent can be destroyed while the store calls are suspended. The guard then reads null
    // and the answer is false, so the shop is not left without the question being asked.
    const QPointer<QWidget> asker(parent);
    UnsavedSales& unsaved = services.unsavedSales();
    const StoreTenant tenant = services.localDatabase().currentTenant();
    const std::optional<UnsavedSale> sale = co_await unsaved.of(tenant);
    if (!sale)
        co_return true;
    const bool kept = co_await unsaved.keep(tenant);
    if (!asker)
        co_return false;
    const QString message =
        kept ? QStringLiteral("A sale of %1 could not be saved in the outbox and waits to be charged again. It stays "
                              "on this computer and is offered again when this shop next signs in.")
                   .arg(sale->summary)
             : QStringLiteral("A sale of %1 could not be saved on this computer and waits to be charged again. It "
                              "cannot be kept now, so if you go on it is lost: free some disk space and charge it "
                              "again first.")
                   .arg(sale->summary);
    co_return co_await confirm(asker, QStringLiteral("A Sale Waits Unsaved"), message, leaveLabel,
                               kept ? AppColors::pending : AppColors::error, QStringLiteral("Cancel"),
                               QStringLiteral("unsaved_sale_leave"));
}

}  // namespace trovel
