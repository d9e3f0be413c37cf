#pragma once

#include "core/json/json.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace trovel {

// One event of the shop's audit trail, as the server recorded it.
struct AuditLogEntry {
    QString id;
    std::optional<QString> actorName;
    QString actionCode;
    QString entityType;
    std::optional<QString> entityId;
    std::optional<QString> reason;
    std::optional<Json> after;  // the record after the action, keys in the order received
    QDateTime createdAt;

    // "before", when present and not null, must be an object; it is not kept.
    static AuditLogEntry fromJson(const Json& object);

    bool operator==(const AuditLogEntry&) const = default;
};

}  // namespace trovel
