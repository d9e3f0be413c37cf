#pragma once

#include "core/json/json.h"

#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace trovel {

// A row of the console's tenant list.
struct TenantSummary {
    QString id;
    QString legalName;
    std::optional<QString> tradeName;
    QString city;
    QString status;    // ACTIVE, SUSPENDED or another code, kept as sent
    QString planCode;  // TRIAL, BASIC or PRO
    std::optional<QDateTime> planExpiresAt;
    std::int64_t userCount = 0;
    QDateTime createdAt;

    static TenantSummary fromJson(const Json& object);
    bool operator==(const TenantSummary&) const = default;
};

// One tenant with its contact, whitelabel and feature details.
struct TenantDetail : TenantSummary {
    std::optional<QString> gstin;
    std::optional<QString> fssaiLicenseNo;
    QString addressLine1;
    std::optional<QString> addressLine2;
    std::optional<QString> district;
    QString stateCode;
    std::optional<QString> postalCode;
    std::optional<QString> phone;
    std::optional<QString> email;
    std::optional<QString> appDisplayName;
    std::optional<QString> logoUrl;
    std::optional<QString> primaryColor;
    QMap<QString, bool> features;  // by feature code

    static TenantDetail fromJson(const Json& object);
};

struct PlatformTenantUser {
    QString id;
    QString username;
    QString displayName;
    std::optional<QString> phone;
    std::optional<QString> email;
    QString status;
    std::optional<QDateTime> lastLoginAt;

    static PlatformTenantUser fromJson(const Json& object);
    bool operator==(const PlatformTenantUser&) const = default;
};

struct PlatformTenantUserDetail : PlatformTenantUser {
    QStringList roleIds;

    static PlatformTenantUserDetail fromJson(const Json& object);
};

struct PlatformRole {
    QString id;
    QString name;

    static PlatformRole fromJson(const Json& object);
};

// A device registered to a tenant, as the console lists it.
struct PlatformDevice {
    QString id;
    QString displayName;
    QString platform;
    QString status;  // ACTIVE, PENDING, REVOKED or another code, kept as sent
    std::optional<QDateTime> lastSeenAt;

    static PlatformDevice fromJson(const Json& object);
    bool operator==(const PlatformDevice&) const = default;
};

}  // namespace trovel
