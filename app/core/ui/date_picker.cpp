#include "core/ui/date_picker.h"

#include "core/theme/app_theme.h"
#include "core/ui/app_dialog.h"
#include "core/ui/dialogs.h"

#include <QCalendarWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace trovel {

QCoro::Task<std::optional<QDate>> pickDate(QWidget* parent, QDate initial, QDate first, QDate last)
{
    auto* dialog = new AppDialog(parent, QStringLiteral("Select date"));
    dialog->setObjectName(QStringLiteral("date_picker_dialog"));
    auto* calendar = new QCalendarWidget(dialog);
    calendar->setObjectName(QStringLiteral("date_picker_calendar"));
    calendar->setGridVisible(false);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // English day and month names whatever the system's locale, like every date the program shows.
    calendar->setLocale(QLocale(QLocale::English, QLocale::UnitedKingdom));
    calendar->setDateRange(first, last);
    calendar->setSelectedDate(std::clamp(initial, first, last));
    dialog->content()->addWidget(calendar);

    QPushButton* cancel = dialog->addButton(QStringLiteral("Cancel"), Kind::text);
    cancel->setObjectName(QStringLiteral("date_picker_cancel"));
    QPushButton* ok = dialog->addButton(QStringLiteral("OK"), Kind::filled);
    ok->setObjectName(QStringLiteral("date_picker_ok"));
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(calendar, &QCalendarWidget::activated, dialog, &QDialog::accept);

    // The calendar dies with the dialog; read the choice as the dialog closes.
    std::optional<QDate> picked;
    QObject::connect(dialog, &QDialog::accepted, calendar, [&picked, calendar] { picked = calendar->selectedDate(); });
    const int code = co_await showDialog(dialog);
    if (code != QDialog::Accepted)
        co_return std::nullopt;
    co_return picked;
}

}  // namespace trovel
