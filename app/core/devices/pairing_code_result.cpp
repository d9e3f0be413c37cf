/*
 * Reads a pairing code reply, in which both fields are required, and holds the wording for an
 * unreadable one.
 */
#include "core/devices/pairing_code_result.h"

#include "core/json/json_read.h"

namespace trovel {

PairingCodeResult PairingCodeResult::fromJson(const Json& object)
{
    return {requireString(object, "code"), requireDateTime(object, "expires_at")};
}

QString unreadableCodeText()
{
    return QStringLiteral("The new code could not be read. Generate another one.");
}

}  // namespace trovel
