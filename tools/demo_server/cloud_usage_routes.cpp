// The hosted service's cloud usage: the providers' figures as last polled, the alerts the
// server raised, and a poll on demand. Every route needs a console administrator.
#include "add_route.h"
#include "demo_routes.h"
#include "platform_caller.h"
#include "request_reading.h"

namespace trovel::demo {

namespace {

// Keeps a missing figure apart from zero: a metric with no limit answers null, while one with
// nothing used yet answers 0.
Json usageNumberOrNull(const std::optional<double>& value)
{
    return value ? Json(*value) : Json(nullptr);
}

// The percentage is worked out for each answer from the used value and the limit, so it cannot
// drift from them. It is null whenever usagePercent has none to give.
Json usageMetricJson(const DemoUsageMetric& metric)
{
    return {{"provider", metric.provider.toStdString()},
            {"metric_key", metric.metricKey.toStdString()},
            {"label", metric.label.toStdString()},
            {"used_value", metric.usedValue},
            {"limit_value", usageNumberOrNull(metric.limitValue)},
            {"unit", metric.unit.toStdString()},
            {"pct_used", usageNumberOrNull(usagePercent(metric))},
            {"limit_is_live", metric.limitIsLive},
            {"captured_at", isoUtc(metric.capturedAt)}};
}

// The severity goes out exactly as it was raised, so a reader has to compare it without regard to
// case. The percentage is the one stored with the alert and does not follow the metric's present
// figure.
Json usageAlertJson(const DemoUsageAlert& alert)
{
    return {{"id", alert.id.toStdString()},
            {"provider", alert.provider.toStdString()},
            {"metric_key", alert.metricKey.toStdString()},
            {"severity", alert.severity.toStdString()},
            {"message", alert.message.toStdString()},
            {"pct_used", alert.pctUsed},
            {"created_at", isoUtc(alert.createdAt)}};
}

}  // namespace

// The handlers keep a reference to the state, which must outlive the server.
void addCloudUsageRoutes(QHttpServer& server, DemoState& state)
{
    using Method = QHttpServerRequest::Method;
    addRoute(server, Method::Get, "/api/v1/platform/cloud-usage", [&state](const QHttpServerRequest& request) {
        // Comes first in each handler and its result is not needed: the call is there to turn
        // other callers away before any figure is read or changed.
        requireConsoleAdmin(state, request);
        Json metrics = Json::array();
        for (const DemoUsageMetric& metric : state.data.cloudUsage)
            metrics.push_back(usageMetricJson(metric));
        return JsonReply{{{"metrics", std::move(metrics)}}};
    });
    addRoute(server, Method::Get, "/api/v1/platform/cloud-usage/alerts", [&state](const QHttpServerRequest& request) {
        requireConsoleAdmin(state, request);
        Json alerts = Json::array();
        for (const DemoUsageAlert& alert : state.data.usageAlerts)
            alerts.push_back(usageAlertJson(alert));
        return JsonReply{{{"alerts", std::move(alerts)}}};
    });
    // The demo's providers do not change between polls: a poll only stamps the figures anew.
    addRoute(server, Method::Post, "/api/v1/platform/cloud-usage/refresh", [&state](const QHttpServerRequest& request) {
        requireConsoleAdmin(state, request);
        // Taken once before the loop, so all the figures of one poll carry the same time.
        const QDateTime now = QDateTime::currentDateTimeUtc();
        for (DemoUsageMetric& metric : state.data.cloudUsage)
            metric.capturedAt = now;
        // Counts every stored metric, since each one was stamped. Alerts are neither raised nor
        // removed by a poll.
        return JsonReply{{{"metrics_polled", qint64(state.data.cloudUsage.size())}}};
    });
}

}  // namespace trovel::demo
