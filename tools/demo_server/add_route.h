#pragma once

#include "json_reply.h"
#include "repeat_keys.h"

#include <QHttpServer>
#include <QHttpServerRequest>

namespace trovel::demo {

// A route whose handler takes the request (after the path's <arg> captures, if any) and gives
// a JsonReply or throws an HttpError. On a server that honours repeat keys, a POST route
// answers a repeated Idempotency-Key with its first reply.
template <class... Captures, class Handler>
void addRoute(QHttpServer& server, QHttpServerRequest::Method method, const char* path, Handler handler)
{
    RepeatKeys* repeatKeys = method == QHttpServerRequest::Method::Post ? RepeatKeys::of(server) : nullptr;
    server.route(path, method, [handler, repeatKeys](Captures... captures, const QHttpServerRequest& request) {
        return respond([&]() -> JsonReply {
            if (!repeatKeys)
                return handler(captures..., request);
            return repeatKeys->answer(request, [&] { return handler(captures..., request); });
        });
    });
}

}  // namespace trovel::demo
