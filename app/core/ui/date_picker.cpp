#include "core/ui/date_picker.h"

#include "core/theme/app_theme.h"
#include "core/ui/app_dialog.h"
#include "core/ui/dialogs.h"

#include <QCalendarWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace trovel {

QCoro::Task<std::optional<QDate>> pickDate(QWidget* parent, QDate initial, QDate first, QDate last)
{
    auto* dialog = new AppDialog(parent, QStringLiteral("Pick a date"));
    dialog->setObjectName(QStringLiteral("date_picker_dialog"));
    auto* calendar = new QCalendarWidget(dialog);
    calendar->setObjectName(QStringLiteral("date_picker_calendar"));
    calendar->setDateRange(first, last);
    calendar->setSelectedDate(qBound(first, initial, last));
    calendar->setGridVisible(false);
    dialog->content()->addWidget(calendar);
    QPushButton* cancel = dialog->addButton(QStringLiteral("Cancel"), Kind::text);
    cancel->setObjectName(QStringLiteral("date_picker_cancel"));
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QPushButton* ok = dialog->addButton(QStringLiteral("OK"), Kind::filled);
    ok->setObjectName(QStringLiteral("date_picker_ok"));
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);

    // The dialog is deleted later, after it closed; one that died with its parent answers none.
    QPointer<QCalendarWidget> chosen(calendar);
    const int result = co_await showDialog(dialog);
    if (result != QDialog::Accepted || !chosen)
        co_return std::nullopt;
    co_return chosen->selectedDate();
}

}  // namespace trovel
