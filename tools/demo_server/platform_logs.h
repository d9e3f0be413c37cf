#pragma once

#include <QDateTime>
#include <QString>

#include <vector>

namespace trovel::demo {

// An event of the platform audit log. Empty texts travel as null; the before and after states
// are JSON object texts.
struct DemoAuditEvent {
    QString id;
    QString actionCode;
    QString entityType;
    QDateTime createdAt;
    QString tenantId;  // empty for a platform-level event
    QString tenantName;
    QString actorUserId;
    QString actorName;
    QString actorDeviceId;
    QString actorPlatformAdminId;
    QString actorPlatformAdminName;
    QString entityId;
    QString beforeJson;
    QString afterJson;
    QString reason;
    QString requestId;
    QString ipAddress;
    QString userAgent;
};

// A request the server recorded as failed (or noteworthy). Empty texts travel as null; the
// request body is a JSON object text.
struct DemoErrorRecord {
    QString id;
    int statusCode = 0;
    QString message;
    QDateTime createdAt;
    QString requestId;
    QString code;
    QString method;
    QString path;
    QString queryParams;
    QString requestBody;
    QString ipAddress;
    QString userAgent;
    QString tenantId;
    QString actorUserId;
    QString actorPlatformAdminId;
    QString stackTrace;
};

// Newest first, as the logs are listed.
std::vector<DemoAuditEvent> seededPlatformAuditLog(const QDateTime& now);
std::vector<DemoErrorRecord> seededPlatformErrorLog(const QDateTime& now);

}  // namespace trovel::demo
