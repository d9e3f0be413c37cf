#pragma once

#include "core/ui/switch_active.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <source_location>

class QWidget;

namespace trovel {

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

}  // namespace trovel
