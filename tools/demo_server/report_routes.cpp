// The shop's reports, from what the demo holds: stock on hand by batch, customers' balances,
// the sales of a period over the invoices and their tenders, and the history of cash days.
#include "add_route.h"
#include "cash_day_json.h"
#include "demo_amount.h"
#include "demo_routes.h"
#include "request_reading.h"
#include "shop_caller.h"

#include <QDate>

#include <algorithm>

namespace trovel::demo {

namespace {

// The last day counts: stock that expires exactly 30 days from today is reported as expiring.
constexpr int expiringDays = 30;

std::string reportText(const QString& value) { return value.toStdString(); }
std::string reportMoney(qint64 paise) { return formatFixed(paise, moneyScale).toStdString(); }
std::string reportDate(const QDate& date) { return date.toString(Qt::ISODate).toStdString(); }

JsonReply stockOnHand(DemoState& state, const QHttpServerRequest& request)
{
    const ShopCaller caller = requireShopCaller(state, request);
    requirePermission(caller, "report.view");
    const QDate today = QDate::currentDate();
    Json products = Json::array();
    for (const DemoProduct& product : caller.shop.products) {
        if (!product.active)
            continue;
        // Counts every batch of the product, used-up ones included, whereas the nearest expiry
        // looks only at batches with stock left.
        int batches = 0;
        std::optional<QDate> nearest;
        for (const DemoStockBatch& batch : caller.shop.stock) {
            if (batch.productId != product.id)
                continue;
            ++batches;
            // Batches without an expiry date are passed over. If none qualifies, nearest stays
            // empty, and the reply gives null and false.
            if (batch.quantity > 0 && batch.expiryDate && (!nearest || *batch.expiryDate < *nearest))
                nearest = batch.expiryDate;
        }
        // Stock already past its date has a negative number of days left, so it is flagged as
        // expiring too.
        products.push_back({{"product_id", reportText(product.id)},
                            {"sku", reportText(product.sku)},
                            {"name", reportText(product.name)},
                            {"total_available", reportText(onHandQty(caller.shop, product.id))},
                            {"batch_count", batches},
                            {"expiring_within_30_days", nearest && today.daysTo(*nearest) <= expiringDays},
                            {"nearest_expiry", nearest ? Json(reportDate(*nearest)) : Json(nullptr)}});
    }
    return {{{"products", std::move(products)}}};
}

// Customers who owe the shop something.
JsonReply customerBalances(DemoState& state, const QHttpServerRequest& request)
{
    const ShopCaller caller = requireShopCaller(state, request);
    requirePermission(caller, "report.view");
    Json customers = Json::array();
    for (const DemoCustomer& customer : caller.shop.customers) {
        // Settled accounts and those paid in advance, with a balance of zero or below, are left
        // out.
        if (paiseOf(customer.balance) <= 0)
            continue;
        customers.push_back({{"customer_id", reportText(customer.id)},
                             {"name", reportText(customer.name)},
                             {"balance", reportMoney(paiseOf(customer.balance))},
                             {"credit_limit", reportMoney(paiseOf(customer.creditLimit))}});
    }
    return {{{"customers", std::move(customers)}}};
}

QDate requireQueryDate(const QHttpServerRequest& request, const QString& key)
{
    // Missing text, another format and impossible dates such as 2023-02-30 all give an invalid
    // date, so one check refuses them all.
    const QDate date = QDate::fromString(queryText(request, key), Qt::ISODate);
    if (!date.isValid())
        throw validationError(key + QStringLiteral(" must be a date written yyyy-MM-dd"));
    return date;
}

// Both ends belong to the period, in local days. The demo gives no discounts.
JsonReply salesSummary(DemoState& state, const QHttpServerRequest& request)
{
    const ShopCaller caller = requireShopCaller(state, request);
    requirePermission(caller, "report.view");
    // The order of the two dates is not checked: a start after the end matches no invoice and
    // gives a summary of zeros.
    const QDate from = requireQueryDate(request, QStringLiteral("date_from"));
    const QDate to = requireQueryDate(request, QStringLiteral("date_to"));
    int count = 0;
    qint64 gross = 0;
    qint64 tax = 0;
    // A plain list searched from the front keeps this order, which a map sorted by method would
    // lose.
    std::vector<std::pair<QString, qint64>> tenders;  // in the order first taken
    for (const DemoInvoice* invoice : allInvoices(caller.shop)) {
        // The day is taken after converting to the machine's local time. At five and a half hours
        // ahead, a sale finalized at 20:00 UTC on the 1st counts for the 2nd.
        const QDate day = invoice->finalizedAt.toLocalTime().date();
        if (day < from || day > to)
            continue;
        ++count;
        // The sums are kept in whole paise and turned into text only in the reply, so no rounding
        // builds up over many invoices.
        gross += paiseOf(invoice->grandTotal);
        tax += paiseOf(invoice->taxTotal);
        for (const DemoTender& tender : invoice->tenders) {
            // An invoice paid in several ways adds to several totals. With 100.00 in cash and
            // 50.00 by card, then 30.00 in cash, the totals are 130.00 and 50.00.
            auto held = std::find_if(tenders.begin(), tenders.end(), [&](const auto& t) { return t.first == tender.method; });
            if (held == tenders.end())
                tenders.emplace_back(tender.method, paiseOf(tender.amount));
            else
                held->second += paiseOf(tender.amount);
        }
    }
    Json byTender = Json::array();
    for (const auto& [method, total] : tenders)
        byTender.push_back({{"method", reportText(method)}, {"total", reportMoney(total)}});
    // Net equals gross because the discount is zero. The tax is reported beside them and is not
    // taken off the net figure.
    return {{{"invoice_count", count},
             {"gross_sales", reportMoney(gross)},
             {"discount_total", reportMoney(0)},
             {"tax_total", reportMoney(tax)},
             {"net_sales", reportMoney(gross)},
             {"by_tender", std::move(byTender)}}};
}

// Newest day first, each business date as a calendar date.
JsonReply eodHistory(DemoState& state, const QHttpServerRequest& request)
{
    const ShopCaller caller = requireShopCaller(state, request);
    requirePermission(caller, "report.view");
    // Pointers are sorted in place of the records, so the shop's own list keeps its order.
    std::vector<const DemoCashDay*> days;
    for (const DemoCashDay& day : caller.shop.books.cashDays)
        days.push_back(&day);
    // Days with the same business date stay in the order in which the shop holds them.
    std::stable_sort(days.begin(), days.end(), [](const DemoCashDay* a, const DemoCashDay* b) {
        return a->businessDate > b->businessDate;
    });
    Json sessions = Json::array();
    for (const DemoCashDay* day : days) {
        Json session = cashDaySessionJson(caller.shop, *day);
        // Replaces whatever cashDaySessionJson put under this key, so the history always carries a
        // plain yyyy-MM-dd date.
        session["business_date"] = reportDate(day->businessDate);
        sessions.push_back(std::move(session));
    }
    return {{{"sessions", std::move(sessions)}}};
}

}  // namespace

// Each handler works its report out anew from the state held by reference, so it shows the shop as
// it is at the time of the request.
void addReportRoutes(QHttpServer& server, DemoState& state)
{
    using Method = QHttpServerRequest::Method;
    addRoute(server, Method::Get, "/api/v1/reports/stock-on-hand",
             [&state](const QHttpServerRequest& request) { return stockOnHand(state, request); });
    addRoute(server, Method::Get, "/api/v1/reports/customer-balances",
             [&state](const QHttpServerRequest& request) { return customerBalances(state, request); });
    addRoute(server, Method::Get, "/api/v1/reports/sales-summary",
             [&state](const QHttpServerRequest& request) { return salesSummary(state, request); });
    addRoute(server, Method::Get, "/api/v1/reports/eod-history",
             [&state](const QHttpServerRequest& request) { return eodHistory(state, request); });
}

}  // namespace trovel::demo
