/*
 * Serves a shop's tax profiles over HTTP: listing, creating, editing and switching them on or off.
 * Each handler first resolves the caller, whose shop holds the profiles, so a request reaches only
 * that shop's own list. Handlers that change something, and the full listing, then demand the
 * manage permission before they read a body or look up an id. Failures leave as exceptions, and
 * the handlers are arranged so that a refused request changes no profile.
 */
#include "add_route.h"
#include "catalog_fields.h"
#include "demo_amount.h"
#include "demo_routes.h"
#include "request_reading.h"
#include "shop_caller.h"

namespace trovel::demo {

namespace {

const QString manage = QStringLiteral("product.manage");
// Matched exactly, case included, by applyFields; "intra_state" is refused.
const QStringList supplyTypes{"INTRA_STATE", "INTER_STATE", "EXPORT", "EXEMPT", "NON_GST"};

// Returns a reference into the shop's own data, so what a handler assigns through it is stored at
// once. An id the shop doesn't have ends the request with 404.
DemoTaxProfile& requireProfile(DemoShop& shop, const QString& id)
{
    DemoTaxProfile* profile = shop.findTaxProfile(id);
    if (!profile)
        throw HttpError{404, "NOT_FOUND", "Tax profile not found"};
    return *profile;
}

// The full form, used for the administration list and for replies to create and update. Rates go
// out as the text that was stored, not as numbers.
Json profileJson(const DemoTaxProfile& profile)
{
    return {{"id", profile.id.toStdString()},
            {"code", profile.code.toStdString()},
            {"description", profile.description.toStdString()},
            {"supply_type", profile.supplyType.toStdString()},
            {"cgst_rate", profile.cgstRate.toStdString()},
            {"sgst_rate", profile.sgstRate.toStdString()},
            {"igst_rate", profile.igstRate.toStdString()},
            {"cess_rate", profile.cessRate.toStdString()},
            {"price_inclusive", profile.priceInclusive},
            {"active", profile.active}};
}

// Parsing serves only as a check: the parsed value is dropped and the caller's own text is
// returned, so "9" stays "9" and isn't rewritten as "9.00".
QString requireRate(const Json& body, const char* key)
{
    const QString rate = requireText(body, key);
    if (!parseUnits(rate, rateScale))
        throw validationError(QStringLiteral("\"%1\" must be a percentage with at most two decimals").arg(QLatin1String(key)));
    return rate;
}

// The code is set when the profile is made and kept afterwards.
void applyFields(DemoTaxProfile& profile, const Json& body)
{
    // Fields are written one by one and any later check may throw, leaving the profile half
    // changed. Callers therefore pass a new profile or a copy, not a stored one.
    profile.description = requiredName(body, "description", QStringLiteral("The description"));
    const QString supplyType = requireText(body, "supply_type");
    if (!supplyTypes.contains(supplyType))
        throw validationError(QStringLiteral("Unknown supply type %1").arg(supplyType));
    profile.supplyType = supplyType;
    profile.cgstRate = requireRate(body, "cgst_rate");
    profile.sgstRate = requireRate(body, "sgst_rate");
    profile.igstRate = requireRate(body, "igst_rate");
    profile.cessRate = requireRate(body, "cess_rate");
    // Unlike the rates this may be left out, and it then becomes false; an update that omits it
    // doesn't keep the earlier value.
    profile.priceInclusive = optionalFlag(body, "price_inclusive", false);
}

// Active profiles for the product form's drop-down, or every one for the administration list.
JsonReply listProfiles(DemoState& state, const QHttpServerRequest& request, bool everyProfile)
{
    const ShopCaller caller = requireShopCaller(state, request);
    // The short list of active profiles needs no permission beyond being a caller of the shop;
    // only the full list does.
    if (everyProfile)
        requirePermission(caller, manage);
    // Made an array up front so that a shop without matching profiles answers with an empty list,
    // not null.
    Json list = Json::array();
    for (const DemoTaxProfile& profile : caller.shop.taxProfiles) {
        if (everyProfile)
            list.push_back(profileJson(profile));
        else if (profile.active)
            list.push_back({{"id", profile.id.toStdString()},
                            {"code", profile.code.toStdString()},
                            {"description", profile.description.toStdString()}});
    }
    return {{{"tax_profiles", std::move(list)}}};
}

JsonReply createProfile(DemoState& state, const QHttpServerRequest& request)
{
    const ShopCaller caller = requireShopCaller(state, request);
    requirePermission(caller, manage);
    const Json body = requestObject(request);
    DemoTaxProfile profile;
    profile.code = requiredName(body, "code", QStringLiteral("The code"));
    // Codes are unique within a shop whatever their case: with "GST5" stored, "gst5" is a
    // conflict. Inactive profiles count too, since the loop doesn't look at their state.
    for (const DemoTaxProfile& other : caller.shop.taxProfiles) {
        if (other.code.compare(profile.code, Qt::CaseInsensitive) == 0)
            throw HttpError{409, "CONFLICT", QStringLiteral("A tax profile with code %1 already exists").arg(profile.code)};
    }
    applyFields(profile, body);
    // The number is taken only after all checks have passed, so a refused request doesn't use one
    // up.
    profile.id = QStringLiteral("tax-new-%1").arg(caller.shop.nextCatalogNumber++);
    const DemoTaxProfile& made = caller.shop.taxProfiles.emplace_back(std::move(profile));
    return {profileJson(made), 201};
}

JsonReply updateProfile(DemoState& state, const QString& id, const QHttpServerRequest& request)
{
    const ShopCaller caller = requireShopCaller(state, request);
    requirePermission(caller, manage);
    DemoTaxProfile& profile = requireProfile(caller.shop, id);
    // Edits go to a copy that replaces the stored profile once every field has passed. If, say,
    // cess_rate is bad, the description accepted before it isn't kept. Id, code and active state
    // carry over from the copy, as applyFields leaves them alone.
    DemoTaxProfile edited = profile;
    applyFields(edited, requestObject(request));
    profile = std::move(edited);
    return {profileJson(profile)};
}

JsonReply setProfileStatus(DemoState& state, const QString& id, const QHttpServerRequest& request)
{
    const ShopCaller caller = requireShopCaller(state, request);
    requirePermission(caller, manage);
    DemoTaxProfile& profile = requireProfile(caller.shop, id);
    // Sets the state given in the body instead of flipping it, so repeating a request has no
    // further effect.
    profile.active = requireFlag(requestObject(request), "active");
    return {{{"id", profile.id.toStdString()}, {"active", profile.active}}};
}

}  // namespace

// The handlers keep a reference to state, so it must outlive the server's use of these routes.
void addTaxProfileRoutes(QHttpServer& server, DemoState& state)
{
    using Method = QHttpServerRequest::Method;
    addRoute(server, Method::Get, "/api/v1/tax-profiles",
             [&state](const QHttpServerRequest& request) { return listProfiles(state, request, false); });
    addRoute(server, Method::Get, "/api/v1/tax-profiles/all",
             [&state](const QHttpServerRequest& request) { return listProfiles(state, request, true); });
    addRoute(server, Method::Post, "/api/v1/tax-profiles",
             [&state](const QHttpServerRequest& request) { return createProfile(state, request); });
    addRoute<QString>(server, Method::Put, "/api/v1/tax-profiles/<arg>",
                      [&state](const QString& id, const QHttpServerRequest& request) {
                          return updateProfile(state, id, request);
                      });
    addRoute<QString>(server, Method::Post, "/api/v1/tax-profiles/<arg>/status",
                      [&state](const QString& id, const QHttpServerRequest& request) {
                          return setProfileStatus(state, id, request);
                      });
}

}  // namespace trovel::demo
