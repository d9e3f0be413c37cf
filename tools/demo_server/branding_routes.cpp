#include "add_route.h"
#include "demo_routes.h"
#include "request_reading.h"

namespace trovel::demo {

namespace {

// A device registered to a shop shows the shop's branding, with its whitelabel texts where the
// console set them; any other device the default.
DemoShop* shopOfDevice(DemoData& data, const QString& deviceUuid)
{
    for (DemoShop& shop : data.shops) {
        const DemoDevice* device = shop.findDeviceByUuid(deviceUuid);
        if (device && device->status == QLatin1String("ACTIVE"))
            return &shop;
    }
    return nullptr;
}

JsonReply branding(DemoState& state, const QHttpServerRequest& request)
{
    const DemoShop* shop = shopOfDevice(state.data, queryText(request, "device_uuid"));
    const Branding& platform = state.data.defaultBranding;
    const Branding& branding = shop ? shop->tenant.branding : platform;
    const QString whitelabelName = shop ? shop->tenant.appDisplayName : QString();
    // What the shop has not set of its own comes from the platform's default.
    const QString logo = shop && !shop->tenant.logoUrl.isEmpty() ? shop->tenant.logoUrl : platform.logoUrl;
    const QString color = shop && !shop->tenant.primaryColor.isEmpty() ? shop->tenant.primaryColor : platform.primaryColor;
    return {{{"app_name", (whitelabelName.isEmpty() ? branding.appName : whitelabelName).toStdString()},
             {"app_tagline", branding.appTagline.toStdString()},
             {"logo_url", textOrNull(logo)},
             {"primary_color", textOrNull(color)}}};
}

}  // namespace

void addBrandingRoutes(QHttpServer& server, DemoState& state)
{
    addRoute(server, QHttpServerRequest::Method::Get, "/api/v1/branding",
             [&state](const QHttpServerRequest& request) { return branding(state, request); });
}

}  // namespace trovel::demo
