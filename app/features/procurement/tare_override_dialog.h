#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

class QWidget;

namespace trovel {

// "Tare Exceeds Threshold": the server's conflict message and a reason for posting anyway.
// Answers the reason with the white space at both ends removed, or none when cancelled.
QCoro::Task<std::optional<QString>> askTareOverride(QWidget* parent, QString message);

}  // namespace trovel
