#pragma once

#include <QString>
#include <QtGlobal>

namespace trovel {

// "Expires in 4:07": the whole minutes left unpadded, the seconds within the minute as two digits.
QString expiresInText(qint64 remainingMs);

}  // namespace trovel
