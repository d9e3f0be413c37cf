/*
 * Tells the user that a return was booked, with its number, the refund and the way it is paid. The
 * dialog is built in one go, then the coroutine waits until it has closed, so a caller can clear
 * its form afterwards.
 */
#include "features/returns/return_posted_dialog.h"

#include "core/format/number_format.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/ui/app_dialog.h"
#include "core/ui/dialogs.h"
#include "core/widgets/icon_font.h"
#include "core/widgets/styled_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace trovel {

// Result and method are taken by value, so the coroutine owns them whatever becomes of the
// caller's copies while the dialog is open. The parent may be gone when this ends; the caller has
// to check before it touches its screen.
QCoro::Task<> showReturnPosted(QWidget* parent, PostReturnResult result, QString refundMethod)
{
    auto* dialog = new AppDialog(parent, QStringLiteral("Return Posted"));
    dialog->setObjectName(QStringLiteral("return_posted_dialog"));
    auto* icon = new QLabel(dialog);
    icon->setPixmap(IconFont::icon(QStringLiteral("check_circle"), AppColors::success, 40).pixmap(40, 40));
    auto* message = styledLabel(QStringLiteral("Return ") + result.returnNumber + QStringLiteral(" was posted.\n") +
                                    QStringLiteral("Refund: ") + money(result.totalRefund) + QStringLiteral(" via ") +
                                    refundMethod,
                                14, QFont::Normal, AppColors::mainText, dialog);
    message->setObjectName(QStringLiteral("return_posted_message"));
    auto* row = new QHBoxLayout;
    row->setSpacing(14);
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addWidget(message, 1);
    dialog->content()->addLayout(row);

    QPushButton* ok = dialog->addButton(QStringLiteral("OK"), Kind::filled);
    ok->setObjectName(QStringLiteral("return_posted_ok_button"));
    // Accepting closes the dialog, which ends the wait below.
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    co_await showDialog(dialog);
}

}  // namespace trovel
