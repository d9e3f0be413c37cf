// The store settings: the shop's letterhead, which the invoices and receipts print, and its
// notification switches, each read whole and replaced whole.
#include "add_route.h"
#include "demo_routes.h"
#include "request_reading.h"
#include "shop_caller.h"
#include "store_profile_json.h"

namespace trovel::demo {

namespace {

// A field left out or null becomes empty text; any other type than text is still refused.
QString optionalField(const Json& body, const char* key) { return optionalText(body, key).value_or(QString()); }

// Starts from a fresh record and takes nothing from the stored one, so an optional field the
// client leaves out is cleared. A client that changes one field must send back all the others.
DemoStoreProfile profileFrom(const Json& body)
{
    DemoStoreProfile profile;
    profile.legalName = requireText(body, "legal_name");
    profile.tradeName = optionalField(body, "trade_name");
    profile.gstin = optionalField(body, "gstin");
    profile.fssaiLicenseNo = optionalField(body, "fssai_license_no");
    profile.phone = optionalField(body, "phone");
    profile.email = optionalField(body, "email");
    profile.addressLine1 = requireText(body, "address_line1");
    profile.addressLine2 = optionalField(body, "address_line2");
    profile.city = requireText(body, "city");
    profile.district = optionalField(body, "district");
    profile.stateCode = requireText(body, "state_code");
    profile.postalCode = optionalField(body, "postal_code");
    profile.invoicePrefix = requireText(body, "invoice_prefix");
    profile.receiptHeader = optionalField(body, "receipt_header");
    profile.receiptFooter = optionalField(body, "receipt_footer");
    profile.logoDataUri = optionalField(body, "logo_data_uri");
    // requireText accepts empty text, so the legal name needs this further check, which also
    // refuses a name of spaces only. The other required fields must be present but may be empty.
    if (profile.legalName.trimmed().isEmpty())
        throw validationError(QStringLiteral("The legal name is required"));
    return profile;
}

// The keys must match those read in prefsFrom, so that a client can send back what it was given.
Json prefsJson(const DemoNotificationPrefs& prefs)
{
    return {{"notify_sale_completed", prefs.saleCompleted}, {"notify_credit_sale", prefs.creditSale},
            {"notify_credit_limit_breach", prefs.creditLimitBreach}, {"notify_low_stock", prefs.lowStock},
            {"notify_out_of_stock", prefs.outOfStock}, {"notify_payment_overdue", prefs.paymentOverdue}};
}

// The values are matched to the fields of the record by position, not by name. A new switch must
// go in at the same place here as in the struct, or its value lands in another one.
DemoNotificationPrefs prefsFrom(const Json& body)
{
    // The defaults are those of a newly made record, not the shop's present settings.
    const DemoNotificationPrefs defaults;
    // A switch left out or null takes its default, as the whole record is replaced.
    return {optionalFlag(body, "notify_sale_completed", defaults.saleCompleted),
            optionalFlag(body, "notify_credit_sale", defaults.creditSale),
            optionalFlag(body, "notify_credit_limit_breach", defaults.creditLimitBreach),
            optionalFlag(body, "notify_low_stock", defaults.lowStock),
            optionalFlag(body, "notify_out_of_stock", defaults.outOfStock),
            optionalFlag(body, "notify_payment_overdue", defaults.paymentOverdue)};
}

}  // namespace

void addSettingsRoutes(QHttpServer& server, DemoState& state)
{
    using Method = QHttpServerRequest::Method;
    // Reading needs only a signed-in user of the shop; the permission is asked for on replacement
    // alone.
    addRoute(server, Method::Get, "/api/v1/settings/store-profile", [&state](const QHttpServerRequest& request) {
        return JsonReply{storeProfileJson(requireShopCaller(state, request).shop.storeProfile)};
    });
    addRoute(server, Method::Put, "/api/v1/settings/store-profile", [&state](const QHttpServerRequest& request) {
        const ShopCaller caller = requireShopCaller(state, request);
        // Comes before the body is read, so a caller without the permission gets the 403 even when
        // the body is malformed.
        requirePermission(caller, "tenant.admin");
        // The new profile is complete before it is assigned; a field that fails its check throws
        // first and leaves the stored profile as it was.
        caller.shop.storeProfile = profileFrom(requestObject(request));
        // Replies with the stored record, so the client sees cleared fields as they now stand.
        return JsonReply{storeProfileJson(caller.shop.storeProfile)};
    });
    addRoute(server, Method::Get, "/api/v1/settings/notification-prefs", [&state](const QHttpServerRequest& request) {
        return JsonReply{prefsJson(requireShopCaller(state, request).shop.notificationPrefs)};
    });
    addRoute(server, Method::Put, "/api/v1/settings/notification-prefs", [&state](const QHttpServerRequest& request) {
        const ShopCaller caller = requireShopCaller(state, request);
        requirePermission(caller, "tenant.admin");
        // An empty body counts as {}, so it is accepted and puts every switch back to its default.
        caller.shop.notificationPrefs = prefsFrom(requestObject(request));
        return JsonReply{prefsJson(caller.shop.notificationPrefs)};
    });
}

}  // namespace trovel::demo
