#pragma once

#include <QCoro/QCoroTask>
#include <QDate>

#include <optional>

class QWidget;

namespace trovel {

// A date chosen on a month calendar between first and last (both selectable), starting at
// initial (held inside the bounds); none when the person cancels.
QCoro::Task<std::optional<QDate>> pickDate(QWidget* parent, QDate initial, QDate first, QDate last);

}  // namespace trovel
