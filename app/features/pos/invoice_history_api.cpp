/*
 * Turns an archive search or an invoice id into an authenticated request, and the JSON reply into
 * records.
 */
#include "features/pos/invoice_history_api.h"

#include "core/api/api_client.h"
#include "core/api/url_encoding.h"
#include "core/json/json_read.h"

#include <QStringList>

namespace trovel {

QString InvoiceHistoryApi::listPath(const QString& query)
{
    // An empty query gives "limit=50&offset=0"; "abc" gives "q=abc&limit=50&offset=0".
    QStringList pairs;
    if (!query.isEmpty())
        pairs.append(QStringLiteral("q=") + encodeQueryComponent(query));
    pairs.append(QStringLiteral("limit=50"));
    pairs.append(QStringLiteral("offset=0"));
    return QStringLiteral("/api/v1/pos/invoices/history?") + pairs.join(u'&');
}

QCoro::Task<std::vector<InvoiceSummary>> InvoiceHistoryApi::list(QString query)
{
    const Json reply = co_await m_api.getAuthed(listPath(query));
    co_return requireRecordList<InvoiceSummary>(reply, "invoices");
}

QCoro::Task<InvoiceDetail> InvoiceHistoryApi::getDetail(QString id)
{
    // Encoded as a single path segment, so a "/" in the id cannot change the path.
    const Json reply = co_await m_api.getAuthed(QStringLiteral("/api/v1/pos/invoices/") + encodePathSegment(id));
    co_return InvoiceDetail::fromJson(reply);
}

}  // namespace trovel
