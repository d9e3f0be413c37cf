#pragma once

#include <QCoro/QCoroTask>
#include <QDate>

#include <optional>

class QWidget;

namespace trovel {

// A dialog on a calendar that opens on initial and lets only days from first to last be
// chosen; none when it is cancelled.
QCoro::Task<std::optional<QDate>> pickDate(QWidget* parent, QDate initial, QDate first, QDate last);

}  // namespace trovel
