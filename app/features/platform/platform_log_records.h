#pragma once

#include "core/json/json.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>

namespace trovel {

// An event of the platform audit log. Before and after keep the server's key order.
struct PlatformAuditLogEntry {
    QString id;
    QString actionCode;
    QString entityType;
    QDateTime createdAt;
    std::optional<QString> tenantName;
    std::optional<QString> actorName;
    std::optional<QString> actorDeviceId;
    std::optional<QString> actorPlatformAdminName;
    std::optional<QString> entityId;
    std::optional<Json> before;
    std::optional<Json> after;
    std::optional<QString> reason;
    std::optional<QString> requestId;
    std::optional<QString> ipAddress;
    std::optional<QString> userAgent;

    static PlatformAuditLogEntry fromJson(const Json& object);
};

// A failed request as the server recorded it.
struct PlatformErrorLogEntry {
    QString id;
    std::int64_t statusCode = 0;
    QString message;
    QDateTime createdAt;
    std::optional<QString> requestId;
    std::optional<QString> code;
    std::optional<QString> method;
    std::optional<QString> path;
    std::optional<QString> queryParams;
    std::optional<Json> requestBody;
    std::optional<QString> ipAddress;
    std::optional<QString> userAgent;
    std::optional<QString> tenantId;
    std::optional<QString> actorUserId;
    std::optional<QString> actorPlatformAdminId;
    std::optional<QString> stackTrace;

    static PlatformErrorLogEntry fromJson(const Json& object);
};

// The filters of one audit log page; empty or absent texts are not sent.
struct AuditLogQuery {
    int offset = 0;
    std::optional<QString> actionCode{};
    std::optional<QString> entityType{};
    std::optional<QString> tenantId{};
    std::optional<QString> search{};
    std::optional<QDateTime> from{};
    std::optional<QDateTime> to{};
};

// The filters of one error log page; empty or absent texts are not sent.
struct ErrorLogQuery {
    int offset = 0;
    std::optional<int> statusCode{};
    std::optional<QString> method{};
    std::optional<QString> search{};
    std::optional<QDateTime> from{};
    std::optional<QDateTime> to{};
};

}  // namespace trovel
