#pragma once

#include "core/decimal.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace trovel {

// What the console sends to create or change a record, as named fields so that texts of the
// same type cannot change places. Each compares equal to an unchanged repeat of itself, which
// keeps its request key for a retry.

struct NewTenant {
    QString legalName;
    QString tradeName;  // this and phone, e-mail and plan code are sent only when non-empty
    QString addressLine1;
    QString city;
    QString stateCode;
    QString phone;
    QString email;
    QString planCode;
    QString ownerUsername;
    QString ownerPassword;
    QString ownerName;

    bool operator==(const NewTenant&) const = default;
};

// The optional texts are sent whenever present, empty ones included.
struct TenantUpdate {
    QString legalName;
    std::optional<QString> tradeName;
    std::optional<QString> gstin;
    std::optional<QString> fssaiLicenseNo;
    QString addressLine1;
    std::optional<QString> addressLine2;
    QString city;
    std::optional<QString> district;
    QString stateCode;
    std::optional<QString> postalCode;
    std::optional<QString> phone;
    std::optional<QString> email;

    bool operator==(const TenantUpdate&) const = default;
};

// Each text is sent whenever present, empty ones included.
struct TenantBranding {
    std::optional<QString> appDisplayName;
    std::optional<QString> logoUrl;
    std::optional<QString> primaryColor;

    bool operator==(const TenantBranding&) const = default;
};

// Phone and e-mail are sent only when present and non-empty.
struct TenantUserUpdate {
    QString displayName;
    std::optional<QString> phone;
    std::optional<QString> email;

    bool operator==(const TenantUserUpdate&) const = default;
};

// Phone and e-mail are sent only when present and non-empty, the roles only when there are some.
struct NewTenantUser {
    QString username;
    QString password;
    QString displayName;
    std::optional<QString> phone;
    std::optional<QString> email;
    QStringList roleIds;

    bool operator==(const NewTenantUser&) const = default;
};

// Reference and notes are sent only when present and non-empty.
struct SubscriptionPaymentDraft {
    Decimal amount;
    QString method;
    std::optional<QString> reference;
    std::optional<QString> notes;

    bool operator==(const SubscriptionPaymentDraft&) const = default;
};

struct NewPlan {
    QString code;
    QString name;
    Decimal price;
    int gracePeriodDays = 0;

    bool operator==(const NewPlan&) const = default;
};

// A plan's code is fixed at creation.
struct PlanUpdate {
    QString name;
    Decimal price;
    int gracePeriodDays = 0;
    bool active = true;

    bool operator==(const PlanUpdate&) const = default;
};

}  // namespace trovel
