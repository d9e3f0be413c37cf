// The platform's default branding, which every device of no shop is shown (the shop login
// among them) and every shop fills its unset whitelabel texts from. Needs a console administrator.
#include "add_route.h"
#include "demo_routes.h"
#include "platform_caller.h"
#include "request_reading.h"

namespace trovel::demo {

namespace {

Json platformSettingsJson(const Branding& branding)
{
    return {{"app_name", branding.appName.toStdString()},
            {"app_tagline", branding.appTagline.toStdString()},
            {"logo_url", textOrNull(branding.logoUrl)},
            {"primary_color", textOrNull(branding.primaryColor)}};
}

}  // namespace

void addPlatformSettingsRoutes(QHttpServer& server, DemoState& state)
{
    using Method = QHttpServerRequest::Method;
    addRoute(server, Method::Get, "/api/v1/platform/settings", [&state](const QHttpServerRequest& request) {
        requireConsoleAdmin(state, request);
        return JsonReply{platformSettingsJson(state.data.defaultBranding)};
    });
    addRoute(server, Method::Put, "/api/v1/platform/settings", [&state](const QHttpServerRequest& request) {
        requireConsoleAdmin(state, request);
        const Json body = requestObject(request);
        Branding branding{requireText(body, "app_name").trimmed(), requireText(body, "app_tagline").trimmed(),
                          requireText(body, "logo_url").trimmed(), requireText(body, "primary_color").trimmed()};
        if (branding.appName.isEmpty())
            throw validationError(QStringLiteral("app_name is required"));
        state.data.defaultBranding = std::move(branding);
        return JsonReply{platformSettingsJson(state.data.defaultBranding)};
    });
}

}  // namespace trovel::demo
