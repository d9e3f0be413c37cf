// The dashboard overview: the periods, the trend, best sellers, stock health, balances and the
// latest invoices, from the shop's invoices and books. The days before the server started also
// carry a year of steady sales, so the trend has a history to draw.
#include "add_route.h"
#include "demo_amount.h"
#include "demo_routes.h"
#include "shop_caller.h"
#include "shop_figures.h"

#include <QDate>

#include <algorithm>
#include <map>

namespace trovel::demo {

namespace {

// Caps how far back periodTotals lays the seeded days, however early the asked period starts.
constexpr int historyDays = 365;
constexpr int overviewTrendDays = 14;
constexpr int overviewRecentCount = 8;
constexpr int overviewTopCount = 8;

std::string overviewText(const QString& value) { return value.toStdString(); }
std::string overviewMoney(qint64 paise) { return formatFixed(paise, moneyScale).toStdString(); }

// What one period took: its bills and the money by tender, in the order first taken.
struct PeriodTotals {
    // A bill counts here with its grand total in net and its tax apart, all in paise. Seeded days
    // raise the bills, net and tenders but leave tax as it is.
    int invoices = 0;
    qint64 net = 0;
    qint64 tax = 0;
    std::vector<std::pair<QString, qint64>> tenders;

    // The short list is searched in order rather than kept in a map, which would sort the methods
    // by name and lose the order first taken.
    void take(const QString& method, qint64 paise)
    {
        auto held = std::find_if(tenders.begin(), tenders.end(), [&](const auto& t) { return t.first == method; });
        if (held == tenders.end())
            tenders.emplace_back(method, paise);
        else
            held->second += paise;
    }
};

// A steady day of the seeded year: its bills and takings, cash, UPI and card.
void addHistoryDay(PeriodTotals& totals, const QDate& day)
{
    // The seed, 0 to 96, depends on the date alone, so a day shows the same figures on every
    // request and after a restart. Seed 10 gives 5 + 4 = 9 bills and (6500 + 830) * 100 = 733000
    // paise, that is 7330.00.
    const int seed = int(day.toJulianDay() % 97);
    const qint64 net = (6500 + seed * 83) * 100;
    totals.invoices += 5 + seed % 6;
    totals.net += net;
    totals.take(QStringLiteral("CASH"), net * 6 / 10);
    totals.take(QStringLiteral("UPI"), net * 3 / 10);
    // Card takes what the other two leave, so the three tenders add up to net exactly: 733000 less
    // 439800 cash and 219900 UPI is 73300.
    totals.take(QStringLiteral("CARD"), net - net * 6 / 10 - net * 3 / 10);
}

// The days from `from` to `to`, both in: the shop's invoices, and the seeded history before today.
PeriodTotals periodTotals(const DemoShop& shop, const QDate& from, const QDate& to)
{
    PeriodTotals totals;
    const QDate today = QDate::currentDate();
    for (const DemoInvoice* invoice : allInvoices(shop)) {
        // Days are compared in local time because today is a local date. At UTC+5:30, a bill
        // finalized at 20:00 UTC belongs to the next day.
        const QDate day = invoice->finalizedAt.toLocalTime().date();
        if (day < from || day > to)
            continue;
        ++totals.invoices;
        totals.net += paiseOf(invoice->grandTotal);
        totals.tax += paiseOf(invoice->taxTotal);
        for (const DemoTender& tender : invoice->tenders)
            totals.take(tender.method, paiseOf(tender.amount));
    }
    // Today gets no seeded day, so its figures come from invoices alone; a period from 29 days
    // back to today takes in 29 seeded days. Invoices dated before today count on top of the
    // seeded takings.
    for (QDate day = std::max(from, today.addDays(-historyDays)); day <= to && day < today; day = day.addDays(1))
        addHistoryDay(totals, day);
    return totals;
}

// Gross and net sales carry the same figure, as the discount is a constant zero.
Json periodJson(const PeriodTotals& totals)
{
    // Made an array at once, so that a period without takings sends an empty list and not null.
    Json byTender = Json::array();
    for (const auto& [method, total] : totals.tenders)
        byTender.push_back({{"method", overviewText(method)}, {"total", overviewMoney(total)}});
    return {{"invoice_count", totals.invoices},       {"gross_sales", overviewMoney(totals.net)},
            {"discount_total", overviewMoney(0)},      {"tax_total", overviewMoney(totals.tax)},
            {"net_sales", overviewMoney(totals.net)},  {"by_tender", std::move(byTender)}};
}

Json salesTrend(const DemoShop& shop)
{
    Json points = Json::array();
    const QDate today = QDate::currentDate();
    // Runs from 13 days back down to 0, which puts the oldest day first and today last. A day
    // without sales still gets its point, and each point goes through all invoices again.
    for (int back = overviewTrendDays - 1; back >= 0; --back) {
        const QDate day = today.addDays(-back);
        const PeriodTotals totals = periodTotals(shop, day, day);
        points.push_back({{"date", day.toString(Qt::ISODate).toStdString()},
                          {"invoice_count", totals.invoices},
                          {"net_sales", overviewMoney(totals.net)}});
    }
    return points;
}

// The invoiced products of the last 30 days by revenue, largest first.
Json topProducts(const DemoShop& shop)
{
    struct Sold {
        // Points into the shop's own invoice, so it holds only while those invoices stay in place.
        const DemoInvoiceLine* line;
        qint64 quantity = 0;
        qint64 revenue = 0;
    };
    std::map<QString, Sold> sold;
    // Today counts as one of the 30 days, hence 29: on 30 March the range starts on 1 March. The
    // seeded history names no products and adds nothing here, so these revenues need not add up to
    // the net sales of last_30_days.
    const QDate from = QDate::currentDate().addDays(-29);
    for (const DemoInvoice* invoice : allInvoices(shop)) {
        if (invoice->finalizedAt.toLocalTime().date() < from)
            continue;
        for (const DemoInvoiceLine& line : invoice->lines) {
            // Only the first line met for a product creates its entry, and that line supplies the
            // SKU and name shown; later lines just add quantity and revenue.
            Sold& product = sold.try_emplace(line.productId, Sold{&line}).first->second;
            // Thousandths, so "2.5" adds 2500; text that does not read adds nothing.
            product.quantity += parseUnits(line.quantity, quantityScale).value_or(0);
            product.revenue += paiseOf(line.lineTotal);
        }
    }
    std::vector<Sold> ranked;
    for (const auto& [id, product] : sold)
        ranked.push_back(product);
    // The map hands the products over by id, and the stable sort keeps that order among equal
    // revenues.
    std::stable_sort(ranked.begin(), ranked.end(), [](const Sold& a, const Sold& b) { return a.revenue > b.revenue; });
    Json lines = Json::array();
    for (std::size_t i = 0; i < ranked.size() && int(i) < overviewTopCount; ++i) {
        lines.push_back({{"product_id", overviewText(ranked[i].line->productId)},
                         {"sku", overviewText(ranked[i].line->sku)},
                         {"name", overviewText(ranked[i].line->productName)},
                         {"qty_sold", overviewText(formatPlain(ranked[i].quantity, quantityScale))},
                         {"revenue", overviewMoney(ranked[i].revenue)}});
    }
    return lines;
}

Json stockHealth(const DemoShop& shop)
{
    int total = 0;
    int inStock = 0;
    int low = 0;
    int out = 0;
    qint64 value = 0;
    for (const DemoProduct& product : shop.products) {
        if (!product.active)
            continue;
        ++total;
        // A product with some other status would count in the total alone.
        const QLatin1String status(stockStatus(shop, product));
        inStock += status == QLatin1String("OK");
        low += status == QLatin1String("LOW_STOCK");
        out += status == QLatin1String("OUT_OF_STOCK");
        // Stock valued at its selling price.
        const qint64 units = std::max<qint64>(0, onHandUnits(shop, product.id));
        // Thousandths times paise gives thousandths of a paisa, hence the division by 1000, with
        // the product held in 128 bits. 1.5 units at 33.33 is 1500 * 3333 = 4999500, rounded to
        // 5000 paise. Each product is rounded before it is added, and stock below zero counts as
        // none, so it cannot lower the value of the rest.
        value += divideRounded(__int128(units) * paiseOf(product.sellingPrice), 1000);
    }
    return {{"total_products", total}, {"in_stock", inStock}, {"low_stock", low}, {"out_of_stock", out},
            {"total_stock_value", overviewMoney(value)}};
}

JsonReply dashboardOverview(DemoState& state, const QHttpServerRequest& request)
{
    // The caller comes first because both the permission and the shop are read from it; the
    // permission is asked for before any figure is worked out.
    const ShopCaller caller = requireShopCaller(state, request);
    requirePermission(caller, "report.view");
    const DemoShop& shop = caller.shop;
    const QDate today = QDate::currentDate();

    std::vector<const DemoCustomer*> debtors;
    qint64 receivables = 0;
    // A balance of zero, below zero or unreadable is left out of both the list and the total. With
    // balances of 500.00 and -200.00 the receivables are 500.00, not 300.00.
    for (const DemoCustomer& customer : shop.customers) {
        if (paiseOf(customer.balance) <= 0)
            continue;
        debtors.push_back(&customer);
        receivables += paiseOf(customer.balance);
    }
    std::stable_sort(debtors.begin(), debtors.end(), [](const DemoCustomer* a, const DemoCustomer* b) {
        return paiseOf(a->balance) > paiseOf(b->balance);
    });
    Json receivableLines = Json::array();
    for (const DemoCustomer* customer : debtors)
        receivableLines.push_back({{"customer_id", overviewText(customer->id)},
                                   {"name", overviewText(customer->name)},
                                   {"balance", overviewText(customer->balance)},
                                   {"credit_limit", overviewText(customer->creditLimit)}});

    // The amount owed is kept beside the supplier, so sorting and output need not work it out
    // again.
    std::vector<std::pair<const DemoSupplier*, qint64>> creditors;
    qint64 payables = 0;
    for (const DemoSupplier& supplier : shop.suppliers) {
        const qint64 owed = paiseOf(supplierPayable(supplier));
        if (owed <= 0)
            continue;
        creditors.emplace_back(&supplier, owed);
        payables += owed;
    }
    std::stable_sort(creditors.begin(), creditors.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    Json payableLines = Json::array();
    for (const auto& [supplier, owed] : creditors)
        payableLines.push_back({{"supplier_id", overviewText(supplier->id)},
                                {"name", overviewText(supplier->name)},
                                {"payable", overviewMoney(owed)}});

    // A list of pointers of its own, so sorting it leaves the shop's invoices in their order.
    std::vector<const DemoInvoice*> latest = allInvoices(shop);
    // The list has the running server's invoices before the earlier ones, so the newest are found
    // by time and not by position.
    std::stable_sort(latest.begin(), latest.end(),
                     [](const DemoInvoice* a, const DemoInvoice* b) { return a->finalizedAt > b->finalizedAt; });
    Json recent = Json::array();
    for (std::size_t i = 0; i < latest.size() && int(i) < overviewRecentCount; ++i) {
        const DemoInvoice& invoice = *latest[i];
        const auto customer = std::find_if(shop.customers.begin(), shop.customers.end(),
                                           [&](const DemoCustomer& c) { return c.id == invoice.customerId; });
        // A walk-in sale, or a customer no longer found, gets a null name; the test also keeps the
        // end iterator from being dereferenced below.
        const bool named = !invoice.customerId.isEmpty() && customer != shop.customers.end();
        recent.push_back({{"invoice_number", overviewText(invoice.invoiceNumber)},
                          {"customer_name", named ? Json(overviewText(customer->name)) : Json(nullptr)},
                          {"grand_total", overviewText(invoice.grandTotal)},
                          {"payment_status", overviewText(invoice.paymentStatus)},
                          {"finalized_at", invoice.finalizedAt.toUTC().toString(Qt::ISODate).toStdString()}});
    }

    // Both ends of a period are included, so a single day is passed twice.
    return {{{"today", periodJson(periodTotals(shop, today, today))},
             {"yesterday", periodJson(periodTotals(shop, today.addDays(-1), today.addDays(-1)))},
             {"last_30_days", periodJson(periodTotals(shop, today.addDays(-29), today))},
             {"sales_trend", salesTrend(shop)},
             {"top_products", topProducts(shop)},
             {"stock_health", stockHealth(shop)},
             {"receivables", std::move(receivableLines)},
             {"total_receivables", overviewMoney(receivables)},
             {"payables", std::move(payableLines)},
             {"total_payables", overviewMoney(payables)},
             {"recent_invoices", std::move(recent)}}};
}

}  // namespace

// The handler keeps a reference to the state, which must therefore outlive the server's routes.
void addDashboardRoute(QHttpServer& server, DemoState& state)
{
    addRoute(server, QHttpServerRequest::Method::Get, "/api/v1/reports/dashboard",
             [&state](const QHttpServerRequest& request) { return dashboardOverview(state, request); });
}

}  // namespace trovel::demo
