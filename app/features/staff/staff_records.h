#pragma once

#include "core/json/json.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace trovel {

inline const QString activeStaffStatus = QStringLiteral("ACTIVE");

// One row of the staff list. Any status but "ACTIVE" counts as not active and is shown as sent.
struct StaffSummary {
    QString id;
    QString username;
    QString displayName;
    std::optional<QString> phone;
    std::optional<QString> email;
    QString status;
    std::optional<QDateTime> lastLogin;

    bool isActive() const { return status == activeStaffStatus; }

    static StaffSummary fromJson(const Json& object);

    bool operator==(const StaffSummary&) const = default;
};

// One account with the ids of its roles.
struct StaffDetail : StaffSummary {
    Json roleIdsSent;  // "role_ids" as the server sent it, read by roleIds()

    // The ids of its roles in the server's order; absent or null gives none. An entry that is
    // not text fails here, when the roles are read, not when the account is.
    QStringList roleIds() const;

    static StaffDetail fromJson(const Json& object);
};

// One role of the shop, as its chip shows it.
struct Role {
    QString id;
    QString name;

    // "description" must be text or null and "is_system_role" a boolean or null; neither is kept.
    static Role fromJson(const Json& object);
};

}  // namespace trovel
