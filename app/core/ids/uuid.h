#pragma once

#include <QString>

namespace trovel {

// A new random UUID of version 4, lower-case with hyphens: the repeat key of a sale, a payment
// or any other write the server must recognise when it is sent twice.
QString newUuidV4();

}  // namespace trovel
