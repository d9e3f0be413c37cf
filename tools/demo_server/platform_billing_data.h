#pragma once

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace trovel::demo {

// A plan of the hosted service's catalogue; prices are decimal texts as sent.
struct DemoPlan {
    QString id;
    QString code;
    QString name;
    QString price;
    int gracePeriodDays = 7;
    bool active = true;
    QString currencyCode = QStringLiteral("INR");
    QString billingPeriod = QStringLiteral("MONTHLY");
};

// A payment a console administrator recorded against a tenant's subscription.
struct DemoSubscriptionPayment {
    QString id;
    QString amount;
    QDateTime periodStart;
    QDateTime periodEnd;
    QString method;
    QDateTime paidAt;
    QString reference{};  // each empty when none
    QString notes{};
    QString idempotencyKey{};
};

// A tenant's subscription to a plan, with its payments newest first.
struct DemoSubscription {
    QString id;
    QString planId;
    QString status = QStringLiteral("ACTIVE");  // ACTIVE, PAST_DUE, SUSPENDED
    QDateTime currentPeriodStart{};
    QDateTime currentPeriodEnd{};
    std::optional<int> gracePeriodDaysOverride{};
    std::optional<QDateTime> pastDueSince{};
    std::vector<DemoSubscriptionPayment> payments{};
};

// The plan catalogue as the server starts: active and inactive plans, prices with and without
// decimals.
std::vector<DemoPlan> seededPlans();

}  // namespace trovel::demo
