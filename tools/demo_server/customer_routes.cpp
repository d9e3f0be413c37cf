/*
 * Serves a shop's customers: search, details, ledger, creation, changes, status and credit limit.
 * Each handler resolves the caller's shop first and works only on that shop's customers, and those
 * that change something also need the credit.configure permission. Money is stored as decimal
 * text; it is turned into integer paise to be compared or subtracted and formatted back for the
 * answer. The balance and the ledger are only read here, apart from the zero balance a new
 * customer starts with.
 */
#include "add_route.h"
#include "demo_amount.h"
#include "demo_routes.h"
#include "request_reading.h"
#include "shop_caller.h"

#include <algorithm>

namespace trovel::demo {

namespace {

// The types a request may set on any customer; applyFields makes one exception, for a type the
// customer already has.
const QStringList customerTypes{"FARMER", "WHOLESALE_DEALER", "AAVIN_SUBCONTRACTOR", "OTHER"};
constexpr int defaultLedgerLimit = 100;
// A customer whose balance reaches this share of the limit is a high risk.
constexpr qint64 highRiskPercent = 80;

std::string money(qint64 value) { return formatFixed(value, moneyScale).toStdString(); }

// Searches the one shop it is given, so an id that belongs to another shop is answered as not
// found.
DemoCustomer& requireCustomer(DemoShop& shop, const QString& id)
{
    DemoCustomer* customer = shop.findCustomer(id);
    if (!customer)
        throw HttpError{404, "NOT_FOUND", "Customer not found"};
    return *customer;
}

// The order of the tests matters: a balance over the limit also meets the second test. A balance
// exactly at the limit is HIGH and not OVER_LIMIT.
const char* riskStatus(const DemoCustomer& customer)
{
    const qint64 limit = paiseOf(customer.creditLimit);
    const qint64 balance = paiseOf(customer.balance);
    if (balance > limit)
        return "OVER_LIMIT";
    // Multiplying both sides avoids a division, which would round and would fail on a zero limit.
    // With a limit of 10000.00, a balance of 8000.00 is HIGH and one of 7999.99 is LOW. The test
    // for a positive balance keeps a customer with no limit and no debt at LOW, as 0 >= 0 would
    // otherwise hold.
    if (balance > 0 && balance * 100 >= limit * highRiskPercent)
        return "HIGH";
    return "LOW";
}

Json summaryJson(const DemoCustomer& customer)
{
    return {{"id", customer.id.toStdString()},
            {"customer_code", customer.customerCode.toStdString()},
            {"name", customer.name.toStdString()},
            {"phone", textOrNull(customer.phone)},
            {"customer_type", customer.customerType.toStdString()},
            {"status", customer.active ? "ACTIVE" : "INACTIVE"},
            {"balance", customer.balance.toStdString()}};
}

Json detailJson(const DemoCustomer& customer)
{
    // Never below zero: a limit of 5000.00 with a balance of 6200.00 leaves 0.00. A negative
    // balance adds to the limit, so -500.00 would leave 5500.00.
    const qint64 available = std::max<qint64>(paiseOf(customer.creditLimit) - paiseOf(customer.balance), 0);
    return {{"id", customer.id.toStdString()},
            {"customer_code", customer.customerCode.toStdString()},
            {"name", customer.name.toStdString()},
            {"local_name", textOrNull(customer.localNameTa)},
            {"phone", textOrNull(customer.phone)},
            {"whatsapp_phone", textOrNull(customer.whatsappPhone)},
            {"email", textOrNull(customer.email)},
            {"gstin", textOrNull(customer.gstin)},
            {"customer_type", customer.customerType.toStdString()},
            {"status", customer.active ? "ACTIVE" : "INACTIVE"},
            {"credit_limit", customer.creditLimit.toStdString()},
            {"outstanding_balance", customer.balance.toStdString()},
            {"available_credit", money(available)},
            {"risk_status", riskStatus(customer)}};
}

Json ledgerJson(const DemoLedgerEntry& entry)
{
    return {{"id", entry.id.toStdString()},
            {"entry_date", isoUtc(entry.entryDate)},
            {"document_type", entry.documentType.toStdString()},
            {"document_id", textOrNull(entry.documentId)},
            {"debit", entry.debit.toStdString()},
            {"credit", entry.credit.toStdString()},
            {"description", textOrNull(entry.description)}};
}

// One matching field is enough, and any part of it will do, such as the last digits of a phone
// number. An empty query is contained in every text, so it matches every customer.
bool matches(const DemoCustomer& customer, const QString& query)
{
    for (const QString* text : {&customer.name, &customer.customerCode, &customer.phone, &customer.localNameTa}) {
        if (text->contains(query, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

QString moneyField(const Json& body, const char* key)
{
    const std::optional<qint64> value = parseUnits(requireText(body, key), moneyScale);
    if (!value || *value < 0)
        throw validationError(QStringLiteral("\"%1\" must be an amount of zero or more with at most two decimals")
                                  .arg(QLatin1String(key)));
    // Formatted from the parsed value and not kept as typed, so stored amounts share one form:
    // "1500" becomes "1500.00".
    return formatFixed(*value, moneyScale);
}

// The typed fields of a create or update. An update replaces them all, so a field left out
// is cleared.
void applyFields(DemoCustomer& customer, const Json& body)
{
    // Name and type are both checked before the first assignment, so a refusal of either leaves an
    // existing customer as it was.
    const QString name = requireText(body, "name").trimmed();
    if (name.isEmpty())
        throw validationError(QStringLiteral("The name is required"));
    // An empty type is refused even for a customer whose stored type is empty; without the isEmpty
    // test the two would count as equal.
    const QString type = requireText(body, "customer_type");
    // A type from before the four codes stays valid for the customer that holds it.
    if (!customerTypes.contains(type) && (type.isEmpty() || type != customer.customerType))
        throw validationError(QStringLiteral("Unknown customer type %1").arg(type));
    customer.name = name;
    customer.customerType = type;
    customer.localNameTa = optionalText(body, "local_name").value_or(QString()).trimmed();
    customer.phone = optionalText(body, "phone").value_or(QString()).trimmed();
    customer.email = optionalText(body, "email").value_or(QString()).trimmed();
    customer.gstin = optionalText(body, "gstin").value_or(QString()).trimmed();
}

JsonReply searchCustomers(DemoState& state, const QHttpServerRequest& request)
{
    const ShopCaller caller = requireShopCaller(state, request);
    const QString query = queryText(request, QStringLiteral("q"));
    std::vector<const DemoCustomer*> found;
    for (const DemoCustomer& customer : caller.shop.customers) {
        if (matches(customer, query))
            found.push_back(&customer);
    }
    // Sorts pointers, so the shop's own list keeps its order. Inactive customers are not filtered
    // out; their status in the answer tells them apart.
    std::stable_sort(found.begin(), found.end(),
                     [](const DemoCustomer* a, const DemoCustomer* b) { return a->name < b->name; });
    Json customers = Json::array();
    for (const DemoCustomer* customer : found)
        customers.push_back(summaryJson(*customer));
    return {{{"customers", std::move(customers)}}};
}

JsonReply customerLedger(DemoState& state, const QString& id, const QHttpServerRequest& request)
{
    const ShopCaller caller = requireShopCaller(state, request);
    const DemoCustomer& customer = requireCustomer(caller.shop, id);
    bool ok = false;
    // On text that is not a number ok is false. That case, zero and negative numbers all fall back
    // to the default of 100.
    const int limit = queryText(request, QStringLiteral("limit")).toInt(&ok);
    Json entries = Json::array();
    // Walks from the end of the ledger, so the entries added last come first and a limit cuts off
    // the oldest. With 150 entries and a limit of 20, entries 150 down to 131 are sent.
    for (auto entry = customer.ledger.rbegin(); entry != customer.ledger.rend(); ++entry) {
        if (int(entries.size()) == (ok && limit > 0 ? limit : defaultLedgerLimit))
            break;
        entries.push_back(ledgerJson(*entry));
    }
    return {{{"entries", std::move(entries)}}};
}

JsonReply createCustomer(DemoState& state, const QHttpServerRequest& request)
{
    const ShopCaller caller = requireShopCaller(state, request);
    requirePermission(caller, "credit.configure");
    const Json body = requestObject(request);
    DemoCustomer customer;
    // Done before a customer number is taken, so a refused request leaves no gap in the numbering.
    applyFields(customer, body);
    // A limit left out means no credit. One that is sent must pass the same check as in
    // setCreditLimit.
    customer.creditLimit = body.contains("credit_limit") ? moneyField(body, "credit_limit") : QStringLiteral("0.00");
    customer.balance = QStringLiteral("0.00");
    // The id and the code share this number: 7 gives cust-7 and CUST-0007. Four digits are a
    // minimum, so 12345 gives CUST-12345.
    const int number = caller.shop.nextCustomerNumber++;
    customer.id = QStringLiteral("cust-%1").arg(number);
    customer.customerCode = QStringLiteral("CUST-%1").arg(number, 4, 10, QLatin1Char('0'));
    const DemoCustomer& made = caller.shop.customers.emplace_back(std::move(customer));
    return {{{"id", made.id.toStdString()}, {"customer_code", made.customerCode.toStdString()}}, 201};
}

JsonReply updateCustomer(DemoState& state, const QString& id, const QHttpServerRequest& request)
{
    const ShopCaller caller = requireShopCaller(state, request);
    requirePermission(caller, "credit.configure");
    DemoCustomer& customer = requireCustomer(caller.shop, id);
    // Does not touch the credit limit, the WhatsApp number or the active flag. A credit_limit in
    // the body is not read, as the limit has a route of its own.
    applyFields(customer, requestObject(request));
    return {{{"id", customer.id.toStdString()}}};
}

JsonReply setStatus(DemoState& state, const QString& id, const QHttpServerRequest& request)
{
    const ShopCaller caller = requireShopCaller(state, request);
    requirePermission(caller, "credit.configure");
    DemoCustomer& customer = requireCustomer(caller.shop, id);
    const Json body = requestObject(request);
    // The flag is read before anything is changed, so a body without a usable one leaves the
    // status alone.
    const bool active = requireFlag(body, "active");
    customer.active = active;
    return {{{"id", customer.id.toStdString()}, {"active", customer.active}}};
}

JsonReply setCreditLimit(DemoState& state, const QString& id, const QHttpServerRequest& request)
{
    const ShopCaller caller = requireShopCaller(state, request);
    requirePermission(caller, "credit.configure");
    DemoCustomer& customer = requireCustomer(caller.shop, id);
    // A limit below the present balance is accepted; riskStatus then answers OVER_LIMIT and the
    // available credit is 0.00.
    customer.creditLimit = moneyField(requestObject(request), "credit_limit");
    return {{{"id", customer.id.toStdString()}, {"credit_limit", customer.creditLimit.toStdString()}}};
}

}  // namespace

void addCustomerRoutes(QHttpServer& server, DemoState& state)
{
    using Method = QHttpServerRequest::Method;
    addRoute(server, Method::Get, "/api/v1/customers",
             [&state](const QHttpServerRequest& request) { return searchCustomers(state, request); });
    addRoute(server, Method::Post, "/api/v1/customers",
             [&state](const QHttpServerRequest& request) { return createCustomer(state, request); });
    // Needs no permission beyond belonging to the shop, like the search and the ledger.
    addRoute<QString>(server, Method::Get, "/api/v1/customers/<arg>",
                      [&state](const QString& id, const QHttpServerRequest& request) {
                          // The caller is a temporary, but its shop is a reference into the state,
                          // so the customer found stays valid while the answer is built.
                          return JsonReply{detailJson(requireCustomer(requireShopCaller(state, request).shop, id))};
                      });
    addRoute<QString>(server, Method::Put, "/api/v1/customers/<arg>",
                      [&state](const QString& id, const QHttpServerRequest& request) {
                          return updateCustomer(state, id, request);
                      });
    addRoute<QString>(server, Method::Get, "/api/v1/customers/<arg>/ledger",
                      [&state](const QString& id, const QHttpServerRequest& request) {
                          return customerLedger(state, id, request);
                      });
    addRoute<QString>(server, Method::Post, "/api/v1/customers/<arg>/status",
                      [&state](const QString& id, const QHttpServerRequest& request) {
                          return setStatus(state, id, request);
                      });
    addRoute<QString>(server, Method::Put, "/api/v1/customers/<arg>/credit-limit",
                      [&state](const QString& id, const QHttpServerRequest& request) {
                          return setCreditLimit(state, id, request);
                      });
}

}  // namespace trovel::demo
