/*
 * Lists, creates and updates a shop's locations and switches them on or off. Each handler first
 * resolves the caller from the request, and the three that write then demand the product.manage
 * permission. Failures leave by exception. The writers finish reading and checking the body before
 * they change the shop, so a refused request leaves its locations as they were.
 */
#include "add_route.h"
#include "demo_routes.h"
#include "request_reading.h"
#include "shop_caller.h"

namespace trovel::demo {

namespace {

const QStringList locationTypeCodes{"SHOP", "GODOWN", "TRANSIT", "QUARANTINE", "RETURN"};

// Returns a reference, not a copy, so that updateLocation and setLocationStatus can edit the
// stored location in place.
DemoLocation& requireLocation(DemoShop& shop, const QString& id)
{
    DemoLocation* location = shop.findLocation(id);
    if (!location)
        throw HttpError{404, "NOT_FOUND", "Location not found"};
    return *location;
}

Json locationDetailJson(const DemoLocation& location)
{
    return {{"id", location.id.toStdString()},
            {"code", location.code.toStdString()},
            {"name", location.name.toStdString()},
            {"type", location.type.toStdString()},
            {"active", location.active}};
}

QString requireLocationName(const Json& body)
{
    // Trimmed before the test, so a name made of blanks is refused too.
    const QString name = requireText(body, "name").trimmed();
    if (name.isEmpty())
        throw validationError(QStringLiteral("The name is required"));
    return name;
}

// One of the five types; an existing location may keep a type of its own.
QString requireLocationType(const Json& body, const QString& current = {})
{
    const QString type = requireText(body, "type");
    // On create, current is empty and just the listed codes pass. On update, a location already
    // typed "KIOSK" may be sent "KIOSK" again, but a "SHOP" one cannot become "KIOSK". The isEmpty
    // test keeps an empty type from matching the empty default.
    if (!locationTypeCodes.contains(type) && (type.isEmpty() || type != current))
        throw validationError(QStringLiteral("Unknown location type %1").arg(type));
    return type;
}

JsonReply listAllLocations(DemoState& state, const QHttpServerRequest& request)
{
    const ShopCaller caller = requireShopCaller(state, request);
    Json locations = Json::array();
    // Inactive locations are listed too, told apart by their "active" flag.
    for (const DemoLocation& location : caller.shop.locations)
        locations.push_back(locationDetailJson(location));
    return {{{"locations", std::move(locations)}}};
}

JsonReply createLocation(DemoState& state, const QHttpServerRequest& request)
{
    const ShopCaller caller = requireShopCaller(state, request);
    requirePermission(caller, "product.manage");
    const Json body = requestObject(request);
    DemoLocation location;
    location.code = requireText(body, "code").trimmed();
    if (location.code.isEmpty())
        throw validationError(QStringLiteral("The code is required"));
    // Codes are unique within a shop whatever their case: with "MAIN" stored, " main " is trimmed
    // and then refused.
    for (const DemoLocation& other : caller.shop.locations) {
        if (other.code.compare(location.code, Qt::CaseInsensitive) == 0)
            throw HttpError{409, "CONFLICT", QStringLiteral("A location with code %1 exists").arg(location.code)};
    }
    location.name = requireLocationName(body);
    location.type = requireLocationType(body);
    // The number is taken after the last check, so refused requests use none up. With the counter
    // at 4 the id is "loc-4" and 5 comes next.
    location.id = QStringLiteral("loc-%1").arg(caller.shop.nextLocationNumber++);
    // The reply is built from the stored element that emplace_back returns, since the local has
    // been moved from.
    return {locationDetailJson(caller.shop.locations.emplace_back(std::move(location))), 201};
}

// The code never changes.
JsonReply updateLocation(DemoState& state, const QString& id, const QHttpServerRequest& request)
{
    const ShopCaller caller = requireShopCaller(state, request);
    requirePermission(caller, "product.manage");
    DemoLocation& location = requireLocation(caller.shop, id);
    const Json body = requestObject(request);
    // Held in a local until the type has passed as well; storing it now would leave a half-made
    // update when the type is refused.
    const QString name = requireLocationName(body);
    location.type = requireLocationType(body, location.type);
    location.name = name;
    return {locationDetailJson(location)};
}

JsonReply setLocationStatus(DemoState& state, const QString& id, const QHttpServerRequest& request)
{
    const ShopCaller caller = requireShopCaller(state, request);
    requirePermission(caller, "product.manage");
    DemoLocation& location = requireLocation(caller.shop, id);
    const Json body = requestObject(request);
    const bool active = requireFlag(body, "active");
    location.active = active;
    return {locationDetailJson(location)};
}

}  // namespace

// The handlers hold state by reference, so it must outlive the server's routes.
void addLocationRoutes(QHttpServer& server, DemoState& state)
{
    using Method = QHttpServerRequest::Method;
    addRoute(server, Method::Get, "/api/v1/locations/all",
             [&state](const QHttpServerRequest& request) { return listAllLocations(state, request); });
    addRoute(server, Method::Post, "/api/v1/locations",
             [&state](const QHttpServerRequest& request) { return createLocation(state, request); });
    addRoute<QString>(server, Method::Put, "/api/v1/locations/<arg>",
                      [&state](const QString& id, const QHttpServerRequest& request) {
                          return updateLocation(state, id, request);
                      });
    addRoute<QString>(server, Method::Post, "/api/v1/locations/<arg>/status",
                      [&state](const QString& id, const QHttpServerRequest& request) {
                          return setLocationStatus(state, id, request);
                      });
}

}  // namespace trovel::demo
