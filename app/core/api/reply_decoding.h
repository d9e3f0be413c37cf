#pragma once

#include "core/api/http_exchange.h"
#include "core/json/json.h"

namespace trovel {

// The reply body as a JSON object: read in the charset its content type names when that
// charset is known, as UTF-8 for "application/json" without one, else as ISO-8859-1. An empty
// body, one that cannot be decoded or parsed, JSON that is not an object, or one nested more than
// 64 levels deep gives {}.
Json decodeReplyBody(const QByteArray& body, const QByteArray& contentType);

// Whether the body is one whole JSON text, read in the charset as above.
bool isWholeJson(const QByteArray& body, const QByteArray& contentType);

// The decoded object of a 2xx reply; any other status throws the ApiError of its envelope.
Json decodeOrThrow(const HttpReply& reply);

}  // namespace trovel
