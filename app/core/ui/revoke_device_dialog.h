#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

class QWidget;

namespace trovel {

// The names of the revoke question's reason field and confirming button.
struct RevokeDeviceKeys {
    QString reasonField;
    QString confirmButton;
};

// Asks whether to revoke the named device. Answers the reason field's text as typed when the
// user confirms, and none for "Cancel" or any other way of closing the dialog.
QCoro::Task<std::optional<QString>> askRevokeDevice(QWidget* parent, QString displayName, RevokeDeviceKeys keys);

}  // namespace trovel
