/*
 * Builds the requests for goods-received notes and reads the replies into records. Posting,
 * listing and detail share one base path, and the awaits have no handlers, so errors reach the
 * caller.
 */
#include "features/procurement/procurement_api.h"

#include "core/api/api_client.h"
#include "core/api/url_encoding.h"
#include "core/json/json_read.h"

#include <QStringList>

namespace trovel {

namespace {

const QString grnsPath = QStringLiteral("/api/v1/procurement/grns");

}  // namespace

Json GRNPost::toJson() const
{
    Json body = Json::object();
    body["supplier_id"] = toStd(supplierId);
    if (!supplierDocumentNo.isEmpty())
        body["supplier_document_no"] = toStd(supplierDocumentNo);
    if (!vehicleNo.isEmpty())
        body["vehicle_no"] = toStd(vehicleNo);
    Json sent = Json::array();
    for (const GRNLineDraft& line : lines) {
        Json object = line.toJson();
        // The location belongs to the note on the screen but travels on the lines: with two lines
        // for one location, both objects carry the same location_id and the body itself has none.
        object["location_id"] = toStd(locationId);
        sent.push_back(std::move(object));
    }
    body["lines"] = std::move(sent);
    // The override fields are left out unless set, so an ordinary note's JSON has no trace of
    // them.
    if (overrideTare)
        body["override_tare"] = true;
    if (overrideTareReason)
        body["override_tare_reason"] = toStd(*overrideTareReason);
    return body;
}

QCoro::Task<PostGRNResult> ProcurementApi::postGRN(GRNPost post, QString idempotencyKey)
{
    const Json reply = co_await m_api.postAuthed(grnsPath, post.toJson(), std::move(idempotencyKey));
    co_return PostGRNResult::fromJson(reply);
}

// Searching for "bran" gives "?q=bran&limit=50&offset=0"; an empty query drops the q pair.
// Encoding keeps an & typed by the person from starting another pair.
QString GRNHistoryApi::listPath(const QString& query)
{
    QStringList pairs;
    if (!query.isEmpty())
        pairs.append(QStringLiteral("q=") + encodeQueryComponent(query));
    pairs.append(QStringLiteral("limit=50"));
    pairs.append(QStringLiteral("offset=0"));
    return grnsPath + u'?' + pairs.join(u'&');
}

QCoro::Task<std::vector<GRNSummary>> GRNHistoryApi::list(QString query)
{
    const Json reply = co_await m_api.getAuthed(listPath(query));
    co_return requireRecordList<GRNSummary>(reply, "grns");
}

QCoro::Task<GRNDetail> GRNHistoryApi::getDetail(QString grnId)
{
    // The id is encoded as one path segment, so a slash in it cannot change the path.
    const Json reply = co_await m_api.getAuthed(grnsPath + u'/' + encodePathSegment(grnId));
    co_return GRNDetail::fromJson(reply);
}

}  // namespace trovel
