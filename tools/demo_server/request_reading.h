#pragma once

#include "json_reply.h"

#include <QDateTime>
#include <QHttpServerRequest>
#include <QString>

#include <optional>

namespace trovel::demo {

// The body as a JSON object; an empty body counts as {}. Anything else is a VALIDATION_ERROR.
Json requestObject(const QHttpServerRequest& request);
// Fields of a request object; a missing key or another JSON type is a VALIDATION_ERROR.
QString requireText(const Json& object, const char* key);
std::optional<QString> optionalText(const Json& object, const char* key);
bool requireFlag(const Json& object, const char* key);
// A flag left out or null takes fallback.
bool optionalFlag(const Json& object, const char* key, bool fallback);
// A query parameter, form-decoded ("+" is a space); empty when absent.
QString queryText(const QHttpServerRequest& request, const QString& key);
// The token of "Authorization: Bearer <token>", empty when there is none.
QString bearerToken(const QHttpServerRequest& request);

// ISO-8601 in UTC, as date-times travel.
std::string isoUtc(const QDateTime& time);

}  // namespace trovel::demo
