#pragma once

#include "core/json/json.h"

#include <QDateTime>
#include <QString>

namespace trovel {

// A freshly issued pairing code and the instant it stops being accepted.
struct PairingCodeResult {
    QString code;
    QDateTime expiresAt;

    static PairingCodeResult fromJson(const Json& object);
};

// What a screen says when the server issued a code whose reply could not be read: that code
// cannot be shown, and another one replaces it.
QString unreadableCodeText();

}  // namespace trovel
