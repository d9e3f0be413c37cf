#pragma once

#include "demo_state.h"
#include "json_reply.h"

#include <QHash>
#include <QHttpServerRequest>
#include <QObject>

#include <functional>

class QHttpServer;

namespace trovel::demo {

// Honours the Idempotency-Key header of data-changing requests: a request that repeats a key
// its caller already used on that route is answered with the first reply and books nothing
// again. Only replies that went through are kept; a refused request changed nothing, so its
// repeat is handled afresh (a 401 before a token refresh among them). Lives on the server it
// serves, so that route registration finds it.
class RepeatKeys : public QObject {
    Q_OBJECT
public:
    RepeatKeys(DemoState& state, QHttpServer& server);

    // The one on this server, or none.
    static RepeatKeys* of(QHttpServer& server);

    JsonReply answer(const QHttpServerRequest& request, const std::function<JsonReply()>& handle);

private:
    // Whose key it is: the tenant and user of a shop session, or a console administrator; empty
    // when the request carries no live session (the route refuses it, or needs none).
    QString callerOf(const QHttpServerRequest& request) const;

    DemoState& m_state;
    QHash<QString, JsonReply> m_firstReplies;  // by caller, route and key
};

}  // namespace trovel::demo
