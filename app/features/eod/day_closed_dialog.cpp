/*
 * Shows the outcome of a closed day in a small dialog and lets the caller wait for it.
 * showDayClosed() builds the icon, the three amount lines and the OK button, and only then awaits
 * the dialog. The figures are those in the result as given; the variance is not recomputed from
 * the other two.
 */
#include "features/eod/day_closed_dialog.h"

#include "core/format/number_format.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/ui/app_dialog.h"
#include "core/ui/dialogs.h"
#include "core/widgets/icon_font.h"
#include "core/widgets/styled_label.h"
#include "features/eod/eod_amounts.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace trovel {

// The result is taken by value, so the coroutine holds its own copy and does not depend on the
// caller's object while it is suspended.
QCoro::Task<> showDayClosed(QWidget* parent, CloseSessionResult result)
{
    auto* dialog = new AppDialog(parent, QStringLiteral("Day Closed"));
    dialog->setObjectName(QStringLiteral("day_closed_dialog"));
    dialog->setMinimumWidth(340);

    auto* tile = new QLabel(dialog);
    tile->setObjectName(QStringLiteral("day_closed_icon"));
    tile->setPixmap(IconFont::icon(QStringLiteral("lock_clock"), AppColors::success, 28).pixmap(28, 28));
    tile->setAlignment(Qt::AlignCenter);
    tile->setFixedSize(52, 52);
    tile->setStyleSheet(
        QStringLiteral("#day_closed_icon { background: %1; border-radius: 14px; }").arg(AppColors::successLight.name()));
    dialog->content()->addWidget(tile, 0, Qt::AlignLeft);

    // Adds a label under the previous one, so the order of the calls below is the order on screen.
    const auto line = [dialog](const QString& text, const char* key, QFont::Weight weight, const QColor& colour) {
        QLabel* label = styledLabel(text, 15, weight, colour, dialog);
        label->setObjectName(QLatin1String(key));
        dialog->content()->addWidget(label);
    };
    line(QStringLiteral("Expected: ") + money(result.expectedCash), "day_closed_expected", QFont::Normal,
         AppColors::mainText);
    line(QStringLiteral("Counted: ") + money(result.actualCash), "day_closed_counted", QFont::Normal,
         AppColors::mainText);
    line(QStringLiteral("Variance: ") + money(result.variance), "day_closed_variance", QFont::Bold,
         varianceColor(result.variance));

    QPushButton* ok = dialog->addButton(QStringLiteral("OK"), Kind::filled);
    ok->setObjectName(QStringLiteral("day_closed_ok"));
    // Connected before the wait below, since OK ends the dialog by accepting it.
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    co_await showDialog(dialog);
}

}  // namespace trovel
