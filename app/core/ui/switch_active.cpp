/*
 * Confirms a status change in wording and colour that follow activate, then passes the post to
 * runWrite, which reports and reloads.
 */
#include "core/ui/switch_active.h"

#include "core/theme/app_colors.h"
#include "core/ui/dialogs.h"
#include "core/ui/navigator.h"

#include <QPointer>
#include <QWidget>

namespace trovel {

QCoro::Task<> switchActive(QWidget* screen, bool activate, ActiveSwitchTexts texts, QString confirmKey,
                           std::function<QCoro::Task<>(bool)> postStatus, Reload reload, std::source_location where)
{
    // Taken before the question, as the screen may be deleted while it is open.
    QPointer<QWidget> self(screen);
    const QString confirmText = activate ? QStringLiteral("Reactivate") : QStringLiteral("Deactivate");
    const QColor confirmColor = activate ? AppColors::success : AppColors::error;
    const bool yes = co_await confirm(screen, texts.title, texts.message, confirmText, confirmColor,
                                      QStringLiteral("Cancel"), std::move(confirmKey), texts.titleIcon);
    if (!yes || !Navigator::stillOpen(self))
        co_return;
    // No sending is set, so this write holds no kept draft and passes no repeat key.
    WriteOptions<void> options;
    options.done = std::move(texts.doneText);
    options.reload = std::move(reload);
    // postStatus is first called here, so a declined question starts no request.
    co_await runWrite(screen, postStatus(activate), std::move(options), where);
}

}  // namespace trovel
