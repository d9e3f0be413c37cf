#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <source_location>

class QWidget;

namespace trovel {

// What a screen does once the server took a change: read its data again.
using Reload = std::function<QCoro::Task<>()>;

// What follows a write the server took, while its screen is open: doneText (when there is one)
// in a message bar, then the reload. The write counts as done whatever the reload meets: the
// reload shows its own failure, and one it throws is printed, never put in place of the report.
QCoro::Task<> reportThenReload(QString doneText, Reload reload);

// Awaits a write that screen sent from where. A refusal (ApiError) shows its message and answers
// false. A write the server took is reported and reloaded as reportThenReload does, even when its
// reply cannot be read; that read failure is only printed. Nothing is shown or reloaded once
// screen has closed. Answers whether the server took the write.
QCoro::Task<bool> applyChange(QWidget* screen, QCoro::Task<> write, Reload reload, QString doneText = QString(),
                              std::source_location where = std::source_location::current());

// What a deactivate or reactivate switch asks and reports, for the way it goes.
struct ActiveSwitchTexts {
    QString title;
    QString message;
    QString doneText;
    // A Material icon before the title, in the confirming button's colour; none when empty.
    QString titleIcon = {};
};

// Deactivates (activate false) or reactivates a record after the user confirms with a red
// "Deactivate" or a green "Reactivate" button named confirmKey; then posts the status through
// postStatus and applies it as applyChange does. A "Cancel" or a closed screen sends nothing.
// postStatus lives until its task ends, so it may own the API object the task runs on.
QCoro::Task<> switchActive(QWidget* screen, bool activate, ActiveSwitchTexts texts, QString confirmKey,
                           std::function<QCoro::Task<>(bool)> postStatus, Reload reload,
                           std::source_location where = std::source_location::current());

}  // namespace trovel
