#pragma once

#include <QString>

namespace trovel {

// Only an ACTIVE or PENDING device can be revoked; statuses compare exactly.
bool deviceCanBeRevoked(const QString& status);

}  // namespace trovel
