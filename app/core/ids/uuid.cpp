/*
 * Qt writes a UUID within braces by default; they are left off here.
 */
#include "core/ids/uuid.h"

#include <QUuid>

namespace trovel {

QString newUuidV4()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

}  // namespace trovel
