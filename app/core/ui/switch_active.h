#pragma once

#include "core/ui/write_step.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <source_location>

class QWidget;

namespace trovel {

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
// postStatus as the write step does, with the report and the reload. A "Cancel" or a closed screen
// sends nothing. postStatus lives until its task ends, so it may own the API object the task runs on.
QCoro::Task<> switchActive(QWidget* screen, bool activate, ActiveSwitchTexts texts, QString confirmKey,
                           std::function<QCoro::Task<>(bool)> postStatus, Reload reload,
                           std::source_location where = std::source_location::current());

}  // namespace trovel
