#pragma once

#include "features/auditlog/audit_log_entry.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <vector>

namespace trovel {

class ApiClient;

// The shop's audit trail, read only; made per use around the shared client.
class AuditLogApi {
public:
    static constexpr int pageLimit = 50;

    explicit AuditLogApi(ApiClient& api) : m_api(api) {}

    // The first 50 entries matching q, in the server's order: q goes as typed, untrimmed, and
    // only when it is not empty.
    QCoro::Task<std::vector<AuditLogEntry>> list(QString q);

private:
    ApiClient& m_api;
};

}  // namespace trovel
