#include "add_route.h"
#include "demo_routes.h"
#include "request_reading.h"

namespace trovel::demo {

namespace {

// A device registered to a shop shows the shop's branding; any other the default.
const Branding& brandingFor(DemoData& data, const QString& deviceUuid)
{
    for (DemoShop& shop : data.shops) {
        const DemoDevice* device = shop.findDeviceByUuid(deviceUuid);
        if (device && device->status == QLatin1String("ACTIVE"))
            return shop.tenant.branding;
    }
    return data.defaultBranding;
}

JsonReply branding(DemoState& state, const QHttpServerRequest& request)
{
    const Branding& branding = brandingFor(state.data, queryText(request, "device_uuid"));
    return {{{"app_name", branding.appName.toStdString()},
             {"app_tagline", branding.appTagline.toStdString()},
             {"logo_url", nullptr},
             {"primary_color", "#0D9488"}}};
}

}  // namespace

void addBrandingRoutes(QHttpServer& server, DemoState& state)
{
    addRoute(server, QHttpServerRequest::Method::Get, "/api/v1/branding",
             [&state](const QHttpServerRequest& request) { return branding(state, request); });
}

}  // namespace trovel::demo
