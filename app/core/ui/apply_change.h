#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>

class QWidget;

namespace trovel {

// What a screen does once the server took a change: read its data again.
using Reload = std::function<QCoro::Task<>()>;

// Awaits a write that screen sent. A refusal (ApiError) shows its message and answers false.
// A write the server took counts as done even when the reload fails (the reload shows that on
// its own): screen reloads and then shows doneText, when there is one. Nothing is shown or
// reloaded once screen has closed. Answers whether the server took the write.
QCoro::Task<bool> applyChange(QWidget* screen, QCoro::Task<> write, Reload reload, QString doneText = QString());

// What a deactivate or reactivate switch asks and reports, for the way it goes.
struct ActiveSwitchTexts {
    QString title;
    QString message;
    QString doneText;
};

// Deactivates (activate false) or reactivates a record after the user confirms with a red
// "Deactivate" or a green "Reactivate" button named confirmKey; then posts the status through
// postStatus and applies it as applyChange does. A "Cancel" or a closed screen sends nothing.
// postStatus lives until its task ends, so it may own the API object the task runs on.
QCoro::Task<> switchActive(QWidget* screen, bool activate, ActiveSwitchTexts texts, QString confirmKey,
                           std::function<QCoro::Task<>(bool)> postStatus, Reload reload);

}  // namespace trovel
