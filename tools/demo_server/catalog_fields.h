#pragma once

#include "json_reply.h"

#include <QString>
#include <QStringList>

namespace trovel::demo {

// Readers and writers the catalogue administration routes share.

Json textArray(const QStringList& texts);
// An optional text of a request, trimmed; empty when absent or null.
QString optionalTrimmed(const Json& body, const char* key);
// A required text of a request, trimmed and not empty.
QString requiredName(const Json& body, const char* key, const QString& what);
// Decimal text with at most `scale` fraction digits, kept as sent; empty when absent or null.
QString optionalFigure(const Json& body, const char* key, int scale);

}  // namespace trovel::demo
