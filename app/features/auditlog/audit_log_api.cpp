/*
 * Fetches one page of audit entries through the shared client and reads them from the reply's
 * "entries" list.
 */
#include "features/auditlog/audit_log_api.h"

#include "core/api/api_client.h"
#include "core/api/url_encoding.h"
#include "core/json/json_read.h"

namespace trovel {

QCoro::Task<std::vector<AuditLogEntry>> AuditLogApi::list(QString q)
{
    QString query;
    if (!q.isEmpty())
        query = QStringLiteral("q=") + encodeQueryComponent(q) + QLatin1Char('&');
    // Follows in both cases, so an empty q gives just "limit=50&offset=0".
    query += QStringLiteral("limit=%1&offset=0").arg(pageLimit);
    const Json reply = co_await m_api.getAuthed(QStringLiteral("/api/v1/audit-logs?") + query);
    co_return requireRecordList<AuditLogEntry>(reply, "entries");
}

}  // namespace trovel
