#pragma once

#include "core/widgets/card_frame.h"

#include <QColor>
#include <QString>

namespace trovel {

// What one device's row shows, whichever list it stands in.
struct DeviceCardContent {
    QString id;
    QString name;
    QString status;
    QColor statusColor;
    QString line;  // under the name
    QColor lineColor;
};

// How a list names its device rows: the card is prefix + "_item_" + the device's id, its texts
// prefix + "_name", "_status" and "_line", and its revoke button revokePrefix + the id.
struct DeviceCardKeys {
    QString prefix;
    QString revokePrefix;
};

// One registered device in a list: a phone icon, the name in bold with its status in a pill of
// the status colour, a line under them, and a rose revoke button while the device can still be
// revoked.
class DeviceCard : public CardFrame {
    Q_OBJECT
public:
    DeviceCard(const DeviceCardContent& content, const DeviceCardKeys& keys, QWidget* parent = nullptr);

Q_SIGNALS:
    void revokeClicked();
};

}  // namespace trovel
