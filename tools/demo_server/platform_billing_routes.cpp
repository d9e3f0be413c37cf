// The console's billing of a tenant: its subscription to a plan of the catalogue, the plan
// changes, and the payments recorded against it. Every route needs a console administrator.
#include "add_route.h"
#include "demo_amount.h"
#include "demo_routes.h"
#include "platform_caller.h"
#include "request_reading.h"

#include <QStringList>
#include <QUuid>

#include <algorithm>

namespace trovel::demo {

namespace {

// The most payments one page returns, however large a limit is asked for.
constexpr int billingPageLimit = 100;

const QStringList subscriptionPaymentMethods = {"CASH", "BANK", "UPI", "OTHER"};

DemoShop& requireBilledTenant(DemoState& state, const QString& id)
{
    DemoShop* shop = state.data.findShop(id);
    if (!shop)
        throw HttpError{404, "NOT_FOUND", QStringLiteral("No tenant %1").arg(id)};
    return *shop;
}

// The reference points into the shop's optional, so changes made through it are kept. A tenant
// without a subscription gives a 404.
DemoSubscription& requireSubscription(DemoShop& shop)
{
    if (!shop.tenant.subscription)
        throw HttpError{404, "NOT_FOUND", QStringLiteral("No subscription assigned")};
    return *shop.tenant.subscription;
}

Json subscriptionJson(DemoState& state, const DemoShop& shop, const DemoSubscription& subscription)
{
    // A plan id that is not in the catalogue does not fail the reply: the code and name are then
    // empty, the price is "0" and the plan's grace period counts as 0 days.
    const DemoPlan* plan = state.data.findPlan(subscription.planId);
    // The subscription's own override wins over this value. With a plan grace of 10 days and an
    // override of 3 the effective period is 3, and without an override it is 10. An override of 0
    // counts as set.
    const int planGrace = plan ? plan->gracePeriodDays : 0;
    return {{"id", subscription.id.toStdString()},
            {"tenant_id", shop.tenant.id.toStdString()},
            {"plan_id", subscription.planId.toStdString()},
            {"plan_code", plan ? plan->code.toStdString() : ""},
            {"plan_name", plan ? plan->name.toStdString() : ""},
            {"plan_price", plan ? plan->price.toStdString() : "0"},
            {"status", subscription.status.toStdString()},
            {"current_period_start", isoUtc(subscription.currentPeriodStart)},
            {"current_period_end", isoUtc(subscription.currentPeriodEnd)},
            {"grace_period_days_override",
             subscription.gracePeriodDaysOverride ? Json(*subscription.gracePeriodDaysOverride) : Json(nullptr)},
            {"effective_grace_period_days", subscription.gracePeriodDaysOverride.value_or(planGrace)},
            {"past_due_since", subscription.pastDueSince ? Json(isoUtc(*subscription.pastDueSince)) : Json(nullptr)}};
}

Json subscriptionPaymentJson(const DemoSubscriptionPayment& payment)
{
    return {{"id", payment.id.toStdString()},
            {"amount", payment.amount.toStdString()},
            {"period_start", isoUtc(payment.periodStart)},
            {"period_end", isoUtc(payment.periodEnd)},
            {"method", payment.method.toStdString()},
            {"paid_at", isoUtc(payment.paidAt)},
            {"reference", textOrNull(payment.reference)},
            {"notes", textOrNull(payment.notes)}};
}

// A new plan, or the same plan from another day, starts a period of one month: from the
// given day at midnight UTC, or from now.
JsonReply setSubscriptionPlan(DemoState& state, DemoShop& shop, const Json& body)
{
    const QString planId = requireText(body, "plan_id");
    const DemoPlan* plan = state.data.findPlan(planId);
    if (!plan)
        throw validationError(QStringLiteral("Unknown plan %1").arg(planId));
    // Tests for a subscription before reading its plan id. An inactive plan is accepted just for a
    // tenant already on it, so a tenant on plan-legacy can restart its period while others cannot
    // move to it.
    const bool current = shop.tenant.subscription && shop.tenant.subscription->planId == planId;
    if (!plan->active && !current)
        throw validationError(QStringLiteral("Plan %1 is not active").arg(plan->code));
    QDateTime start = QDateTime::currentDateTimeUtc();
    if (const std::optional<QString> day = optionalText(body, "period_start")) {
        // Qt's ISO parsing also accepts a date followed by a time, such as "2024-05-01T08:00", and
        // drops the rest. The length test below refuses such text.
        const QDate date = QDate::fromString(*day, Qt::ISODate);
        if (!date.isValid() || day->size() != 10)
            throw validationError(QStringLiteral("\"period_start\" must be a date yyyy-MM-dd"));
        // Fixed to UTC so that the period does not depend on the server's time zone.
        start = QDateTime(date, QTime(0, 0), Qt::UTC);
    }
    // Comes after the last check, so a refused request does not leave an empty subscription
    // behind. The id is derived from the tenant's and stays the same through later plan changes.
    if (!shop.tenant.subscription) {
        DemoSubscription fresh;
        fresh.id = QStringLiteral("sub-") + shop.tenant.id;
        shop.tenant.subscription = std::move(fresh);
    }
    // An existing subscription keeps its status, grace override, past-due mark and payments; the
    // plan and the period are what change.
    DemoSubscription& subscription = *shop.tenant.subscription;
    subscription.planId = planId;
    subscription.currentPeriodStart = start;
    // addMonths falls back to the last day of a shorter month: a period from 31 January 2024 ends
    // on 29 February.
    subscription.currentPeriodEnd = start.addMonths(1);
    return {subscriptionJson(state, shop, subscription)};
}

JsonReply subscriptionPaymentsPage(DemoShop& shop, const QHttpServerRequest& request)
{
    const DemoSubscription& subscription = requireSubscription(shop);
    // A limit out of range is pulled to the nearer end instead of being refused: 500 gives 100 and
    // -3 gives 1.
    const int limit = std::clamp(queryText(request, "limit").toInt(), 1, billingPageLimit);
    const int offset = std::max(queryText(request, "offset").toInt(), 0);
    Json rows = Json::array();
    const int total = int(subscription.payments.size());
    // With 5 payments, offset 3 and limit 10, rows 3 and 4 are sent. An offset of 5 gives an empty
    // list, still with a total of 5.
    for (int i = offset; i < std::min(total, offset + limit); ++i)
        rows.push_back(subscriptionPaymentJson(subscription.payments[std::size_t(i)]));
    return {{{"payments", std::move(rows)}, {"total", total}}};
}

// A payment whose idempotency key was seen before books nothing and answers "duplicate".
JsonReply recordSubscriptionPayment(DemoShop& shop, const Json& body)
{
    DemoSubscription& subscription = requireSubscription(shop);
    // Trimmed just for the blank test. The key is compared and stored as sent, so "a" and "a " are
    // different keys.
    const QString key = requireText(body, "idempotency_key");
    if (key.trimmed().isEmpty())
        throw validationError(QStringLiteral("\"idempotency_key\" is required"));
    // Runs before the amount and method are read, so a repeat gets the first payment's id even if
    // its other fields differ or would be refused. It answers 200, where a new payment answers
    // 201. Keys are compared within this tenant's subscription.
    for (const DemoSubscriptionPayment& earlier : subscription.payments) {
        if (earlier.idempotencyKey == key)
            return {{{"payment_id", earlier.id.toStdString()}, {"duplicate", true}}};
    }
    // Parsed to a whole number of units, which makes the test against zero exact. The stored text
    // is formatted back from that number, not copied from the request.
    const std::optional<qint64> amount = parseUnits(requireText(body, "amount"), moneyScale);
    if (!amount || *amount <= 0)
        throw validationError(QStringLiteral("\"amount\" must be above zero with at most two decimals"));
    const QString method = requireText(body, "method");
    if (!subscriptionPaymentMethods.contains(method))
        throw validationError(QStringLiteral("Unknown payment method %1").arg(method));

    DemoSubscriptionPayment payment;
    payment.id = QStringLiteral("subpay-") + QUuid::createUuid().toString(QUuid::WithoutBraces).left(8);
    payment.amount = formatPlain(*amount, moneyScale);
    // The payment keeps its own copy of the period, so a later plan change does not alter what it
    // was booked for. Booking it does not move the subscription's period forward.
    payment.periodStart = subscription.currentPeriodStart;
    payment.periodEnd = subscription.currentPeriodEnd;
    payment.method = method;
    payment.paidAt = QDateTime::currentDateTimeUtc();
    payment.reference = optionalText(body, "reference").value_or(QString()).trimmed();
    payment.notes = optionalText(body, "notes").value_or(QString()).trimmed();
    payment.idempotencyKey = key;
    // Copied first because payment is moved into the list below, while the reply still needs its
    // id.
    const QString paymentId = payment.id;
    // Newest first, as the history lists them.
    subscription.payments.insert(subscription.payments.begin(), std::move(payment));
    // Status and past-due mark change together so that they agree. A SUSPENDED subscription stays
    // suspended when a payment is booked.
    if (subscription.status == QLatin1String("PAST_DUE")) {
        subscription.status = QStringLiteral("ACTIVE");
        subscription.pastDueSince.reset();
    }
    return {{{"payment_id", paymentId.toStdString()}, {"duplicate", false}}, 201};
}

}  // namespace

void addPlatformBillingRoutes(QHttpServer& server, DemoState& state)
{
    using Method = QHttpServerRequest::Method;
    // Checks the caller first, then finds the tenant.
    const auto tenant = [&state](const QString& id, const QHttpServerRequest& request) -> DemoShop& {
        requireConsoleAdmin(state, request);
        return requireBilledTenant(state, id);
    };

    // The routes outlive this function, so they copy the local tenant lambda and hold state by
    // reference; state must outlive the server's routes.
    addRoute<QString>(server, Method::Get, "/api/v1/platform/tenants/<arg>/subscription",
                      [&state, tenant](const QString& id, const QHttpServerRequest& request) {
                          DemoShop& shop = tenant(id, request);
                          return JsonReply{subscriptionJson(state, shop, requireSubscription(shop))};
                      });
    addRoute<QString>(server, Method::Put, "/api/v1/platform/tenants/<arg>/subscription/plan",
                      [&state, tenant](const QString& id, const QHttpServerRequest& request) {
                          // Caller and tenant are settled before the body is read, so a caller who
                          // is not signed in gets the 401 whatever the body holds.
                          DemoShop& shop = tenant(id, request);
                          return setSubscriptionPlan(state, shop, requestObject(request));
                      });
    addRoute<QString>(server, Method::Get, "/api/v1/platform/tenants/<arg>/subscription/payments",
                      [tenant](const QString& id, const QHttpServerRequest& request) {
                          return subscriptionPaymentsPage(tenant(id, request), request);
                      });
    addRoute<QString>(server, Method::Post, "/api/v1/platform/tenants/<arg>/subscription/payments",
                      [tenant](const QString& id, const QHttpServerRequest& request) {
                          DemoShop& shop = tenant(id, request);
                          return recordSubscriptionPayment(shop, requestObject(request));
                      });
}

}  // namespace trovel::demo
