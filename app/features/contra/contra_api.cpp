/*
 * Turns a contra into its JSON body, posts it under the caller's idempotency key and reads the
 * reply.
 */
#include "features/contra/contra_api.h"

#include "core/api/api_client.h"
#include "core/json/json_read.h"

namespace trovel {

PostContraResult PostContraResult::fromJson(const Json& object)
{
    PostContraResult result;
    requireString(object, "contra_id");
    result.contraNumber = requireString(object, "contra_number");
    result.totalValue = requireDecimal(object, "total_value");
    return result;
}

Json ContraPost::toJson() const
{
    // The location has no key at this level: it is written into each line instead.
    Json body = Json::object();
    body["customer_id"] = toStd(customerId);
    if (!sourceReference.isEmpty())
        body["source_reference"] = toStd(sourceReference);
    Json sent = Json::array();
    for (const ContraLineDraft& line : lines)
        sent.push_back(line.toJson(locationId));
    body["lines"] = std::move(sent);
    return body;
}

// post() calls this on a temporary ContraApi. A QCoro task starts at once, so m_api is used before
// that object goes; nothing after the co_await may touch a member.
QCoro::Task<PostContraResult> ContraApi::postContra(ContraPost post, QString idempotencyKey)
{
    const Json reply =
        co_await m_api.postAuthed(QStringLiteral("/api/v1/contra"), post.toJson(), std::move(idempotencyKey));
    co_return PostContraResult::fromJson(reply);
}

}  // namespace trovel
