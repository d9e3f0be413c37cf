// The plan catalogue the tenants' subscriptions refer to: listed, added and changed, never
// removed. Every route needs a console administrator.
#include "add_route.h"
#include "demo_routes.h"
#include "platform_caller.h"
#include "request_reading.h"

#include <QRegularExpression>

#include <limits>

namespace trovel::demo {

namespace {

// The price goes out as text, not as a JSON number, so its digits arrive just as they were stored.
Json catalogPlanJson(const DemoPlan& plan)
{
    return {{"id", plan.id.toStdString()},
            {"code", plan.code.toStdString()},
            {"name", plan.name.toStdString()},
            {"price", plan.price.toStdString()},
            {"currency_code", plan.currencyCode.toStdString()},
            {"billing_period", plan.billingPeriod.toStdString()},
            {"grace_period_days", plan.gracePeriodDays},
            {"active", plan.active}};
}

// Trims before the check, so a text of spaces alone is refused and the stored value has no blanks
// at its ends.
QString requirePlanText(const Json& body, const char* key)
{
    const QString text = requireText(body, key).trimmed();
    if (text.isEmpty())
        throw validationError(QStringLiteral("%1 is required").arg(QLatin1String(key)));
    return text;
}

// A price is plain decimal text of no sign, kept as sent.
QString requirePlanPrice(const Json& body)
{
    // Digits are needed on both sides of the point: "499" and "499.50" pass, while "-1", ".5" and
    // "5." fail. The price is not trimmed first, so a leading space fails too.
    static const QRegularExpression plain(QStringLiteral("^[0-9]+(\\.[0-9]+)?$"));
    const QString price = requireText(body, "price");
    if (!plain.match(price).hasMatch())
        throw validationError(QStringLiteral("price must be a decimal text of zero or more"));
    return price;
}

int requireGraceDays(const Json& body)
{
    const auto found = body.find("grace_period_days");
    // The order matters: the value is read only once the key is known to exist and to hold an
    // integer. The upper bound keeps the cast to int below from overflowing.
    if (found == body.end() || !found->is_number_integer() || found->get<qint64>() < 0 ||
        found->get<qint64>() > std::numeric_limits<int>::max())
        throw validationError(QStringLiteral("grace_period_days must be a whole number of days"));
    return int(found->get<qint64>());
}

JsonReply addCatalogPlan(DemoData& data, const Json& body)
{
    DemoPlan plan;
    plan.code = requirePlanText(body, "code");
    plan.name = requirePlanText(body, "name");
    plan.price = requirePlanPrice(body);
    plan.gracePeriodDays = requireGraceDays(body);
    // Codes that differ only in case count as the same, so "Pro" is refused when "PRO" exists. The
    // id below is made from the lower-cased code and relies on this to stay distinct.
    for (const DemoPlan& other : data.plans) {
        if (other.code.compare(plan.code, Qt::CaseInsensitive) == 0)
            throw HttpError{409, "CONFLICT", QStringLiteral("A plan with the code %1 exists").arg(plan.code)};
    }
    // The code "PRO" gives the id "plan-pro". Currency, billing period and the active flag are not
    // read from the body and keep the defaults of DemoPlan.
    plan.id = QStringLiteral("plan-%1").arg(plan.code.toLower());
    data.plans.push_back(plan);
    return {{{"id", plan.id.toStdString()}}, 201};
}

}  // namespace

// The handlers hold state by reference, so it must outlive the server's use of these routes.
void addPlatformPlanRoutes(QHttpServer& server, DemoState& state)
{
    using Method = QHttpServerRequest::Method;
    addRoute(server, Method::Get, "/api/v1/platform/plans", [&state](const QHttpServerRequest& request) {
        requireConsoleAdmin(state, request);
        Json plans = Json::array();
        for (const DemoPlan& plan : state.data.plans)
            plans.push_back(catalogPlanJson(plan));
        return JsonReply{{{"plans", std::move(plans)}}};
    });
    addRoute(server, Method::Post, "/api/v1/platform/plans", [&state](const QHttpServerRequest& request) {
        requireConsoleAdmin(state, request);
        return addCatalogPlan(state.data, requestObject(request));
    });
    addRoute<QString>(server, Method::Put, "/api/v1/platform/plans/<arg>",
                      [&state](const QString& id, const QHttpServerRequest& request) {
                          requireConsoleAdmin(state, request);
                          DemoPlan* plan = state.data.findPlan(id);
                          if (!plan)
                              throw HttpError{404, "NOT_FOUND", QStringLiteral("No plan %1").arg(id)};
                          const Json body = requestObject(request);
                          // The changes are made on a copy and moved back only after every field
                          // has passed, so a refused request leaves the stored plan untouched. The
                          // code is not read, so it cannot be changed here.
                          DemoPlan changed = *plan;
                          changed.name = requirePlanText(body, "name");
                          changed.price = requirePlanPrice(body);
                          changed.gracePeriodDays = requireGraceDays(body);
                          changed.active = requireFlag(body, "active");
                          *plan = std::move(changed);
                          return JsonReply{catalogPlanJson(*plan)};
                      });
}

}  // namespace trovel::demo
