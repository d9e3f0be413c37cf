/*
 * Turns a handler's result or exception into an HTTP response with a JSON body. respond runs the
 * handler; a returned reply and a thrown HttpError both end in jsonResponse, which sets the status
 * and content type, and other standard exceptions become a 500 envelope.
 */
#include "json_reply.h"

#include <QUuid>

#include <cstdio>
#include <exception>

namespace trovel::demo {

namespace {

QHttpServerResponse jsonResponse(const Json& body, int status)
{
    return QHttpServerResponse(QByteArrayLiteral("application/json"), QByteArray::fromStdString(body.dump()),
                               static_cast<QHttpServerResponder::StatusCode>(status));
}

}  // namespace

QHttpServerResponse errorResponse(const HttpError& error)
{
    const QString requestId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const Json envelope{{"error",
                         {{"code", error.code.toStdString()},
                          {"message", error.message.toStdString()},
                          {"request_id", requestId.toStdString()},
                          {"retryable", error.retryable}}}};
    return jsonResponse(envelope, error.status);
}

QHttpServerResponse respond(const std::function<JsonReply()>& handler)
{
    try {
        const JsonReply reply = handler();
        // Serialising stays inside the try, so an exception from dump() is answered with the 500
        // envelope as well.
        return jsonResponse(reply.body, reply.status);
    } catch (const HttpError& error) {
        return errorResponse(error);
    } catch (const std::exception& failure) {
        // The text names what went wrong, never a value from the request.
        std::fprintf(stderr, "demo server: internal error: %s\n", failure.what());
        // The client gets this fixed text; the exception's own wording goes to stderr.
        return errorResponse({500, "INTERNAL_ERROR", "Something went wrong on the server", true});
    }
}

Json textOrNull(const QString& text) { return text.isEmpty() ? Json(nullptr) : Json(text.toStdString()); }

}  // namespace trovel::demo
