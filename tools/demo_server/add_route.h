#pragma once

#include "json_reply.h"

#include <QHttpServer>
#include <QHttpServerRequest>

namespace trovel::demo {

// A route whose handler takes the request (after the path's <arg> captures, if any) and gives
// a JsonReply or throws an HttpError.
template <class... Captures, class Handler>
void addRoute(QHttpServer& server, QHttpServerRequest::Method method, const char* path, Handler handler)
{
    server.route(path, method, [handler](Captures... captures, const QHttpServerRequest& request) {
        return respond([&] { return handler(captures..., request); });
    });
}

}  // namespace trovel::demo
