#pragma once

#include "core/decimal.h"
#include "core/json/json.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>

namespace trovel {

// A tenant's current subscription to a plan of the catalogue.
struct TenantSubscription {
    QString id;
    QString planId;
    QString planCode;
    QString planName;
    Decimal planPrice;
    QString status;  // ACTIVE, PAST_DUE, SUSPENDED or another code, kept as sent
    // The period's ends are held in the zone they were sent in and shown by their own date.
    QDateTime currentPeriodStart;
    QDateTime currentPeriodEnd;
    std::int64_t effectiveGracePeriodDays = 0;
    std::optional<QDateTime> pastDueSince;

    static TenantSubscription fromJson(const Json& object);
};

// A row of a tenant's billing history.
struct SubscriptionPayment {
    QString id;
    Decimal amount;
    // Held in the zone they were sent in and shown by their own date; paidAt is shown locally.
    QDateTime periodStart;
    QDateTime periodEnd;
    QString method;
    QDateTime paidAt;

    static SubscriptionPayment fromJson(const Json& object);
};

struct RecordSubscriptionPaymentResult {
    bool duplicate = false;  // the server had already recorded a payment under the same key

    static RecordSubscriptionPaymentResult fromJson(const Json& object);
};

// A plan of the subscription catalogue.
struct SubscriptionPlan {
    QString id;
    QString code;
    QString name;
    Decimal price;
    QString currencyCode;
    QString billingPeriod;
    std::int64_t gracePeriodDays = 0;
    bool active = false;

    static SubscriptionPlan fromJson(const Json& object);
    bool operator==(const SubscriptionPlan&) const = default;
};

}  // namespace trovel
