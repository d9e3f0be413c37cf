#pragma once

#include "http_error.h"

#include <QHttpServerResponse>

#include <nlohmann/json.hpp>

#include <functional>

namespace trovel::demo {

using Json = nlohmann::ordered_json;

struct JsonReply {
    Json body;
    int status = 200;
};

// Runs a route's handler. Whatever happens the answer is JSON: the handler's reply, or the
// error envelope with a request id of its own.
QHttpServerResponse respond(const std::function<JsonReply()>& handler);
QHttpServerResponse errorResponse(const HttpError& error);

// The text, or null when it is empty.
Json textOrNull(const QString& text);

}  // namespace trovel::demo
