/*
 * Maps six notification switches between the server's JSON keys and a struct. The member
 * initializers in the struct are the one source of defaults, read here through a default-built
 * object. Reading accepts a partial object, while writing sends all six keys.
 */
#include "shared/store/notification_prefs.h"

#include "core/json/json_read.h"

namespace trovel {

NotificationPrefs NotificationPrefs::fromJson(const Json& object)
{
    // A reply of {"notify_low_stock": false} turns lowStock off, leaves saleCompleted off by
    // default, and gives the other four true.
    const NotificationPrefs defaults;
    NotificationPrefs prefs;
    prefs.saleCompleted = optionalBool(object, "notify_sale_completed").value_or(defaults.saleCompleted);
    prefs.creditSale = optionalBool(object, "notify_credit_sale").value_or(defaults.creditSale);
    prefs.creditLimitBreach = optionalBool(object, "notify_credit_limit_breach").value_or(defaults.creditLimitBreach);
    prefs.lowStock = optionalBool(object, "notify_low_stock").value_or(defaults.lowStock);
    prefs.outOfStock = optionalBool(object, "notify_out_of_stock").value_or(defaults.outOfStock);
    prefs.paymentOverdue = optionalBool(object, "notify_payment_overdue").value_or(defaults.paymentOverdue);
    return prefs;
}

Json NotificationPrefs::toJson() const
{
    Json body = Json::object();
    body["notify_sale_completed"] = saleCompleted;
    body["notify_credit_sale"] = creditSale;
    body["notify_credit_limit_breach"] = creditLimitBreach;
    body["notify_low_stock"] = lowStock;
    body["notify_out_of_stock"] = outOfStock;
    body["notify_payment_overdue"] = paymentOverdue;
    return body;
}

// An empty optional means no change, while one holding false is a real value: Changes with only
// creditSale = false switches that one off and keeps the other five. The object itself is not
// altered.
NotificationPrefs NotificationPrefs::copyWith(const Changes& changes) const
{
    NotificationPrefs next = *this;
    next.saleCompleted = changes.saleCompleted.value_or(saleCompleted);
    next.creditSale = changes.creditSale.value_or(creditSale);
    next.creditLimitBreach = changes.creditLimitBreach.value_or(creditLimitBreach);
    next.lowStock = changes.lowStock.value_or(lowStock);
    next.outOfStock = changes.outOfStock.value_or(outOfStock);
    next.paymentOverdue = changes.paymentOverdue.value_or(paymentOverdue);
    return next;
}

}  // namespace trovel
