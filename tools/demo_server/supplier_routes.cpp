/*
 * Serves a shop's suppliers: searching, viewing, creating, changing and paying them. Handlers
 * first find the caller's shop, and those that change something also require the supplier.manage
 * permission. Input is checked before it is stored, and a refusal travels as a thrown HttpError. A
 * payment is kept twice, in the shop's payment list for recognising repeats and in the supplier's
 * ledger as a booking. The payable in the replies comes from supplierPayable and is not kept in
 * step here.
 */
#include "add_route.h"
#include "demo_amount.h"
#include "demo_routes.h"
#include "request_reading.h"
#include "shop_caller.h"
#include "shop_figures.h"

#include <limits>

namespace trovel::demo {

namespace {

// The codes a payment may name. Each needs an entry in the labels below, because a lookup without
// one gives an empty text and the ledger description would lack its method.
const QStringList supplierPaymentMethods{"CASH", "BANK", "OTHER"};
const QMap<QString, QString> supplierMethodLabels{{"CASH", "Cash"}, {"BANK", "Bank Transfer"}, {"OTHER", "Other"}};
// Used by supplierLedger when the request gives no usable limit. It is a default and not a
// ceiling: a request for 500 entries is honoured.
constexpr int supplierLedgerLimit = 100;


// Gives the supplier or a 404. Handlers write through the reference, so changes land in the shop's
// record at once.
DemoSupplier& requireSupplier(DemoShop& shop, const QString& id)
{
    DemoSupplier* supplier = shop.findSupplier(id);
    if (!supplier)
        throw HttpError{404, "NOT_FOUND", "Supplier not found"};
    return *supplier;
}

// The short form for search results; the trade name, e-mail, payment terms and status are found
// only in the detail.
Json supplierSummaryJson(const DemoSupplier& supplier)
{
    return {{"id", supplier.id.toStdString()},
            {"supplier_code", supplier.supplierCode.toStdString()},
            {"name", supplier.name.toStdString()},
            {"phone", textOrNull(supplier.phone)},
            {"gstin", textOrNull(supplier.gstin)},
            {"payable", supplierPayable(supplier).toStdString()}};
}

// The same balance that the summary calls "payable" is named "outstanding_payable" here, so
// clients of the two forms read different keys.
Json supplierDetailJson(const DemoSupplier& supplier)
{
    return {{"id", supplier.id.toStdString()},
            {"supplier_code", supplier.supplierCode.toStdString()},
            {"name", supplier.name.toStdString()},
            {"trade_name", textOrNull(supplier.tradeName)},
            {"phone", textOrNull(supplier.phone)},
            {"gstin", textOrNull(supplier.gstin)},
            {"email", textOrNull(supplier.email)},
            {"payment_terms_days", supplier.paymentTermsDays},
            {"outstanding_payable", supplierPayable(supplier).toStdString()},
            {"status", supplier.active ? "ACTIVE" : "INACTIVE"}};
}

// Amounts go out as the decimal texts the ledger holds, which spares them a trip through floating
// point.
Json supplierLedgerJson(const DemoLedgerEntry& entry)
{
    return {{"id", entry.id.toStdString()},
            {"entry_date", isoUtc(entry.entryDate)},
            {"document_type", entry.documentType.toStdString()},
            {"document_id", textOrNull(entry.documentId)},
            {"debit", entry.debit.toStdString()},
            {"credit", entry.credit.toStdString()},
            {"description", textOrNull(entry.description)}};
}

// Inactive suppliers stay searchable, so that the directory can reactivate them.
bool supplierMatches(const DemoSupplier& supplier, const QString& query)
{
    // One matching field is enough, in any letter case: "sup-0003" finds the code SUP-0003. An
    // empty query is contained in any text, so it lists all suppliers.
    for (const QString* text : {&supplier.name, &supplier.supplierCode, &supplier.phone, &supplier.gstin}) {
        if (text->contains(query, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// The typed fields of a create or update. An update replaces them all, so a field left out
// is cleared.
void applySupplierFields(DemoSupplier& supplier, const Json& body)
{
    // The name and the payment terms are both checked before the first assignment, so a refusal
    // over either leaves an existing supplier unchanged.
    const QString name = requireText(body, "name").trimmed();
    if (name.isEmpty())
        throw validationError(QStringLiteral("The name is required"));
    // The type test has to come before the value is read, because reading a text as a number would
    // throw an error of the JSON library instead of this refusal. The value is compared in 64
    // bits, so that 3000000000 is refused and not squeezed into an int.
    const auto terms = body.find("payment_terms_days");
    if (terms == body.end() || !terms->is_number_integer() || terms->get<std::int64_t>() < 0 ||
        terms->get<std::int64_t>() > std::numeric_limits<int>::max())
        throw validationError(QStringLiteral("\"payment_terms_days\" must be a whole number of zero or more"));
    supplier.name = name;
    supplier.tradeName = optionalText(body, "trade_name").value_or(QString()).trimmed();
    supplier.gstin = optionalText(body, "gstin").value_or(QString()).trimmed();
    supplier.phone = optionalText(body, "phone").value_or(QString()).trimmed();
    supplier.email = optionalText(body, "email").value_or(QString()).trimmed();
    supplier.paymentTermsDays = int(terms->get<std::int64_t>());
}

// Keeps the shop's own order and does not limit the number of rows.
JsonReply searchSuppliers(DemoState& state, const QHttpServerRequest& request)
{
    const ShopCaller caller = requireShopCaller(state, request);
    const QString query = queryText(request, QStringLiteral("q"));
    Json suppliers = Json::array();
    for (const DemoSupplier& supplier : caller.shop.suppliers) {
        if (supplierMatches(supplier, query))
            suppliers.push_back(supplierSummaryJson(supplier));
    }
    return {{{"suppliers", std::move(suppliers)}}};
}

JsonReply supplierLedger(DemoState& state, const QString& id, const QHttpServerRequest& request)
{
    const ShopCaller caller = requireShopCaller(state, request);
    const DemoSupplier& supplier = requireSupplier(caller.shop, id);
    bool ok = false;
    // A missing or unreadable limit leaves ok false; the loop then falls back to the default, as
    // it does for zero or less.
    const int limit = queryText(request, QStringLiteral("limit")).toInt(&ok);
    Json entries = Json::array();
    // Bookings are appended, so the walk runs backwards to give the latest first.
    for (auto entry = supplier.ledger.rbegin(); entry != supplier.ledger.rend(); ++entry) {
        // Tested before an entry is added, so a limit of 2 gives exactly two entries when the
        // ledger has them.
        if (int(entries.size()) == (ok && limit > 0 ? limit : supplierLedgerLimit))
            break;
        entries.push_back(supplierLedgerJson(*entry));
    }
    return {{{"entries", std::move(entries)}}};
}

JsonReply createSupplier(DemoState& state, const QHttpServerRequest& request)
{
    const ShopCaller caller = requireShopCaller(state, request);
    requirePermission(caller, "supplier.manage");
    DemoSupplier supplier;
    // Runs before the number is taken, so a refused body leaves no gap in the supplier codes.
    applySupplierFields(supplier, requestObject(request));
    const int number = caller.shop.nextSupplierNumber++;
    supplier.id = QStringLiteral("sup-%1").arg(number);
    // Padded to four digits: 7 becomes SUP-0007. A larger number such as 12345 keeps all its
    // digits.
    supplier.supplierCode = QStringLiteral("SUP-%1").arg(number, 4, 10, QLatin1Char('0'));
    // The local supplier is moved from here, so the reply has to read the id and code from the
    // stored one.
    const DemoSupplier& made = caller.shop.suppliers.emplace_back(std::move(supplier));
    return {{{"id", made.id.toStdString()}, {"supplier_code", made.supplierCode.toStdString()}}, 201};
}

// Takes the same body as a create. The id, supplier code, status and ledger are not among the
// typed fields and stay as they are.
JsonReply updateSupplier(DemoState& state, const QString& id, const QHttpServerRequest& request)
{
    const ShopCaller caller = requireShopCaller(state, request);
    requirePermission(caller, "supplier.manage");
    DemoSupplier& supplier = requireSupplier(caller.shop, id);
    applySupplierFields(supplier, requestObject(request));
    return {{{"id", supplier.id.toStdString()}}};
}

// An inactive supplier is kept with its ledger and can be switched back. Sending the same state
// twice gives the same answer.
JsonReply setSupplierStatus(DemoState& state, const QString& id, const QHttpServerRequest& request)
{
    const ShopCaller caller = requireShopCaller(state, request);
    requirePermission(caller, "supplier.manage");
    DemoSupplier& supplier = requireSupplier(caller.shop, id);
    const Json body = requestObject(request);
    const bool active = requireFlag(body, "active");
    supplier.active = active;
    return {{{"id", supplier.id.toStdString()}, {"status", supplier.active ? "ACTIVE" : "INACTIVE"}}};
}

// A payment whose idempotency key was seen before books nothing and answers "duplicate".
JsonReply recordSupplierPayment(DemoState& state, const QHttpServerRequest& request)
{
    const ShopCaller caller = requireShopCaller(state, request);
    requirePermission(caller, "supplier.manage");
    const Json body = requestObject(request);
    // The trimmed key serves only to refuse a blank one. It is stored and compared as sent, so
    // "a1" and "a1 " are two different keys.
    const QString key = requireText(body, "idempotency_key");
    if (key.trimmed().isEmpty())
        throw validationError(QStringLiteral("\"idempotency_key\" is required"));
    // Looked up before the rest of the body is checked, so a repeat gets the first payment's id
    // whatever supplier or amount it now carries. The search spans the whole shop, so a key cannot
    // be used again for another supplier.
    for (const DemoSupplierPayment& earlier : caller.shop.supplierPayments) {
        if (earlier.idempotencyKey == key)
            return {{{"payment_id", earlier.id.toStdString()}, {"duplicate", true}}};
    }
    DemoSupplier& supplier = requireSupplier(caller.shop, requireText(body, "supplier_id"));
    // Held in paise: "1250.50" becomes 125050. An amount that cannot be parsed is refused together
    // with zero and less.
    const std::optional<qint64> amount = parseUnits(requireText(body, "amount"), moneyScale);
    if (!amount || *amount <= 0)
        throw validationError(QStringLiteral("\"amount\" must be above zero with at most two decimals"));
    const QString method = requireText(body, "method");
    if (!supplierPaymentMethods.contains(method))
        throw validationError(QStringLiteral("Unknown payment method %1").arg(method));
    const QString reference = optionalText(body, "reference").value_or(QString()).trimmed();

    // Numbered by the length of the list, which works as long as payments are only added: with two
    // on record the next is spay-3.
    const QString paymentId = QStringLiteral("spay-%1").arg(caller.shop.supplierPayments.size() + 1);
    // Reached only after all checks have passed. A refused request therefore leaves its key
    // unused, and the client can send it again with the fault corrected.
    caller.shop.supplierPayments.push_back({paymentId, supplier.id, key});
    // Reads, for example, "Payment · Bank Transfer · 4471", or ends after the method when no
    // reference was given.
    QString description = QStringLiteral("Payment · ") + supplierMethodLabels.value(method);
    if (!reference.isEmpty())
        description += QStringLiteral(" · ") + reference;
    // The amount goes on the debit side, with "0.00" as credit. The entry id is built from the
    // payment id, as in sle-spay-3, and the document id points back to the payment.
    supplier.ledger.push_back({QStringLiteral("sle-") + paymentId, QDateTime::currentDateTimeUtc(), "PAYMENT",
                               paymentId, formatFixed(*amount, moneyScale), "0.00", description});
    return {{{"payment_id", paymentId.toStdString()}, {"duplicate", false}}, 201};
}

}  // namespace

// The state is captured by reference and has to outlive the server.
void addSupplierRoutes(QHttpServer& server, DemoState& state)
{
    using Method = QHttpServerRequest::Method;
    addRoute(server, Method::Get, "/api/v1/suppliers",
             [&state](const QHttpServerRequest& request) { return searchSuppliers(state, request); });
    addRoute(server, Method::Post, "/api/v1/suppliers",
             [&state](const QHttpServerRequest& request) { return createSupplier(state, request); });
    addRoute<QString>(server, Method::Get, "/api/v1/suppliers/<arg>",
                      [&state](const QString& id, const QHttpServerRequest& request) {
                          // The caller is a temporary that lasts until the reply is built; the
                          // supplier belongs to the shop, which outlives it.
                          return JsonReply{supplierDetailJson(requireSupplier(requireShopCaller(state, request).shop, id))};
                      });
    addRoute<QString>(server, Method::Put, "/api/v1/suppliers/<arg>",
                      [&state](const QString& id, const QHttpServerRequest& request) {
                          return updateSupplier(state, id, request);
                      });
    addRoute<QString>(server, Method::Get, "/api/v1/suppliers/<arg>/ledger",
                      [&state](const QString& id, const QHttpServerRequest& request) {
                          return supplierLedger(state, id, request);
                      });
    addRoute<QString>(server, Method::Post, "/api/v1/suppliers/<arg>/status",
                      [&state](const QString& id, const QHttpServerRequest& request) {
                          return setSupplierStatus(state, id, request);
                      });
    // The supplier is named in the body, not in the path, so this route takes no id argument.
    addRoute(server, Method::Post, "/api/v1/payments/supplier-payments",
             [&state](const QHttpServerRequest& request) { return recordSupplierPayment(state, request); });
}

}  // namespace trovel::demo
