/*
 * Keeps the first successful reply to each keyed request in memory and gives it again to repeats.
 * answer reads the key and then asks callerOf for the caller; when either is missing it just runs
 * the handler.
 */
#include "repeat_keys.h"

#include "request_reading.h"

#include <QHttpServer>

namespace trovel::demo {

namespace {

QByteArray idempotencyKey(const QHttpServerRequest& request)
{
    for (const auto& [name, value] : request.headers()) {
        if (name.compare("idempotency-key", Qt::CaseInsensitive) == 0)
            return value.trimmed();
    }
    return {};
}

bool wentThrough(const JsonReply& reply) { return reply.status >= 200 && reply.status < 300; }

}  // namespace

// Being a child of the server ties its lifetime to it and lets of find it there.
RepeatKeys::RepeatKeys(DemoState& state, QHttpServer& server) : QObject(&server), m_state(state) {}

RepeatKeys* RepeatKeys::of(QHttpServer& server)
{
    return server.findChild<RepeatKeys*>(QString(), Qt::FindDirectChildrenOnly);
}

QString RepeatKeys::callerOf(const QHttpServerRequest& request) const
{
    const QString token = bearerToken(request);
    if (token.isEmpty())
        return {};
    // The leading word keeps shop and console callers apart even if their ids are equal.
    if (const std::optional<SessionOwner> shop = m_state.shopSessions.ownerOf(token))
        return QStringLiteral("shop %1 %2").arg(shop->tenantId, shop->subjectId);
    if (const std::optional<SessionOwner> console = m_state.consoleSessions.ownerOf(token))
        return QStringLiteral("console %1").arg(console->subjectId);
    return {};
}

JsonReply RepeatKeys::answer(const QHttpServerRequest& request, const std::function<JsonReply()>& handle)
{
    const QByteArray key = idempotencyKey(request);
    const QString caller = key.isEmpty() ? QString() : callerOf(request);
    if (caller.isEmpty())
        return handle();
    // The query string is not part of the entry, so requests that differ only there share one
    // reply.
    const QString entry = caller + QLatin1Char(' ') + request.url().path() + QLatin1Char(' ') + QString::fromLatin1(key);
    if (const auto first = m_firstReplies.constFind(entry); first != m_firstReplies.constEnd())
        return *first;
    JsonReply reply = handle();
    if (wentThrough(reply))
        m_firstReplies.insert(entry, reply);
    return reply;
}

}  // namespace trovel::demo
