/*
 * Builds date dialogs around QCalendarWidget and awaits their answer through showDialog. Both
 * pickers take their calendars from boundedCalendar, connect Cancel to reject and OK to accept,
 * and copy the selection into a local of the coroutine when accepted fires. The range picker also
 * ties the lower bound of its end calendar to the date selected in the start one.
 */
#include "core/ui/date_picker.h"

#include "core/theme/app_theme.h"
#include "core/ui/app_dialog.h"
#include "core/ui/dialogs.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace trovel {

namespace {

// The calendar belongs to parent, and key becomes its object name. first must not be after last,
// since std::clamp needs ordered bounds. With bounds of 1 and 31 March, a selected date of 10
// April opens on 31 March.
QCalendarWidget* boundedCalendar(QWidget* parent, const char* key, QDate selected, QDate first, QDate last)
{
    auto* calendar = new QCalendarWidget(parent);
    calendar->setObjectName(QLatin1String(key));
    calendar->setGridVisible(false);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // English day and month names whatever the system's locale, like every date the program shows.
    calendar->setLocale(QLocale(QLocale::English, QLocale::UnitedKingdom));
    calendar->setDateRange(first, last);
    calendar->setSelectedDate(std::clamp(selected, first, last));
    return calendar;
}

}  // namespace

QCoro::Task<std::optional<QDate>> pickDate(QWidget* parent, QDate initial, QDate first, QDate last)
{
    auto* dialog = new AppDialog(parent, QStringLiteral("Select date"));
    dialog->setObjectName(QStringLiteral("date_picker_dialog"));
    auto* calendar = boundedCalendar(dialog, "date_picker_calendar", initial, first, last);
    dialog->content()->addWidget(calendar);

    QPushButton* cancel = dialog->addButton(QStringLiteral("Cancel"), Kind::text);
    cancel->setObjectName(QStringLiteral("date_picker_cancel"));
    QPushButton* ok = dialog->addButton(QStringLiteral("OK"), Kind::filled);
    ok->setObjectName(QStringLiteral("date_picker_ok"));
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    // activated fires on a double click or on Enter in the calendar, so either one accepts the
    // date without the OK button.
    QObject::connect(calendar, &QCalendarWidget::activated, dialog, &QDialog::accept);

    // The calendar dies with the dialog; read the choice as the dialog closes.
    std::optional<QDate> picked;
    // picked lives in the coroutine's frame, so the reference holds across the await. The code
    // relies on accepted arriving before finished, because finished resumes this coroutine at once
    // and picked is read right after.
    QObject::connect(dialog, &QDialog::accepted, calendar, [&picked, calendar] { picked = calendar->selectedDate(); });
    const int code = co_await showDialog(dialog);
    if (code != QDialog::Accepted)
        co_return std::nullopt;
    co_return picked;
}

QCoro::Task<std::optional<DateRange>> pickDateRange(QWidget* parent, DateRange initial, QDate first, QDate last)
{
    auto* dialog = new AppDialog(parent, QStringLiteral("Select range"));
    dialog->setObjectName(QStringLiteral("date_range_picker_dialog"));
    auto* startCalendar = boundedCalendar(dialog, "date_range_start_calendar", initial.start, first, last);
    auto* endCalendar = boundedCalendar(dialog, "date_range_end_calendar", initial.end, first, last);
    // The end follows the start: it can never be chosen before it.
    const auto holdEnd = [startCalendar, endCalendar, last] {
        // Narrowing the range makes the calendar move a selected date that falls outside it to the
        // nearest bound. With the end on 10 May, moving the start to 14 May takes the end to 14
        // May; moving the start back to 5 May leaves the end on 14 May.
        endCalendar->setDateRange(startCalendar->selectedDate(), last);
    };
    // The connection below hears only later changes, so the bound for the initial start is applied
    // once here. It also corrects an initial range whose end lies before its start.
    holdEnd();
    QObject::connect(startCalendar, &QCalendarWidget::selectionChanged, endCalendar, holdEnd);
    auto* calendars = new QHBoxLayout;
    calendars->setSpacing(16);
    for (auto [caption, calendar] : {std::pair{"Start", startCalendar}, std::pair{"End", endCalendar}}) {
        auto* column = new QVBoxLayout;
        auto* label = new QLabel(QString::fromLatin1(caption), dialog);
        label->setProperty("kind", Kind::fieldLabel);
        column->addWidget(label);
        column->addWidget(calendar);
        calendars->addLayout(column);
    }
    dialog->content()->addLayout(calendars);

    QPushButton* cancel = dialog->addButton(QStringLiteral("Cancel"), Kind::text);
    cancel->setObjectName(QStringLiteral("date_range_picker_cancel"));
    QPushButton* ok = dialog->addButton(QStringLiteral("OK"), Kind::filled);
    ok->setObjectName(QStringLiteral("date_range_picker_ok"));
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    // Unlike in pickDate, activated is left unconnected: a double click in one calendar leaves the
    // dialog open for the other.
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);

    std::optional<DateRange> picked;
    QObject::connect(dialog, &QDialog::accepted, dialog, [&picked, startCalendar, endCalendar] {
        picked = DateRange{startCalendar->selectedDate(), endCalendar->selectedDate()};
    });
    if (co_await showDialog(dialog) != QDialog::Accepted)
        co_return std::nullopt;
    co_return picked;
}

}  // namespace trovel
