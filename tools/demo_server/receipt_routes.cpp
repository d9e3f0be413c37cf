// Customer receipts: money paid into an account apart from a sale, booked once per idempotency
// key, and each payment read back to rebuild its receipt.
#include "add_route.h"
#include "demo_amount.h"
#include "demo_routes.h"
#include "request_reading.h"
#include "shop_caller.h"

namespace trovel::demo {

namespace {

DemoPayment* findPayment(DemoShop& shop, const QString& id)
{
    for (DemoPayment& payment : shop.payments) {
        if (payment.id == id)
            return &payment;
    }
    return nullptr;
}

const DemoPayment* findByKey(const DemoShop& shop, const QString& key)
{
    for (const DemoPayment& payment : shop.payments) {
        if (payment.idempotencyKey == key)
            return &payment;
    }
    return nullptr;
}

JsonReply recordReceipt(DemoState& state, const QHttpServerRequest& request)
{
    const ShopCaller caller = requireShopCaller(state, request);
    const Json body = requestObject(request);
    // Trimmed before it is compared or stored, so " k1 " and "k1" are the same key, and a key of
    // spaces alone is refused.
    const QString key = requireText(body, "idempotency_key").trimmed();
    if (key.isEmpty())
        throw validationError(QStringLiteral("\"idempotency_key\" is required"));
    // A repeat of a recorded key answers the first booking and books nothing.
    if (const DemoPayment* earlier = findByKey(caller.shop, key))
        return {{{"payment_id", earlier->id.toStdString()}, {"duplicate", true}}};

    // Checked after the key, so a repeat gets the first payment's id even if its customer or
    // amount differs from the first request.
    DemoCustomer* customer = caller.shop.findCustomer(requireText(body, "customer_id"));
    if (!customer)
        throw HttpError{404, "NOT_FOUND", "Customer not found"};
    // Parsed into whole hundredths to keep the sums exact: "250.50" becomes 25050. Text that
    // cannot be parsed, zero and negative amounts are all refused.
    const std::optional<qint64> amount = parseUnits(requireText(body, "amount"), moneyScale);
    if (!amount || *amount <= 0)
        throw validationError(QStringLiteral("\"amount\" must be an amount above zero with at most two decimals"));
    const QString method = requireText(body, "method");
    if (method.trimmed().isEmpty())
        throw validationError(QStringLiteral("\"method\" is required"));
    const QString reference = optionalText(body, "reference").value_or(QString()).trimmed();

    // All checks on the request are done by now, and the shop is changed only from here on. A new
    // check belongs above this point, or a refusal could leave a number used or a balance changed
    // without its payment.
    DemoPayment payment;
    payment.id = QStringLiteral("rcpt-%1").arg(caller.shop.nextPaymentNumber++);
    payment.customerId = customer->id;
    payment.amount = formatFixed(*amount, moneyScale);
    payment.method = method;
    payment.reference = reference;
    payment.receivedAt = QDateTime::currentDateTimeUtc();
    payment.createdByName = caller.user.displayName;
    payment.idempotencyKey = key;

    // The balance is what the customer owes, so a receipt lowers it. Paying 150.00 on a balance of
    // 100.00 leaves -50.00, which is accepted. A balance that cannot be parsed counts as zero.
    const qint64 balance = parseUnits(customer->balance, moneyScale).value_or(0) - *amount;
    customer->balance = formatFixed(balance, moneyScale);
    // The ledger line shares the payment's time, amount and id, so the two can be matched later.
    // Its text is the reference or, without one, the method, as in "Receipt (CASH)".
    customer->ledger.push_back({QStringLiteral("le-%1").arg(caller.shop.nextLedgerNumber++), payment.receivedAt,
                                QStringLiteral("RECEIPT"), payment.id, QStringLiteral("0.00"), payment.amount,
                                reference.isEmpty() ? QStringLiteral("Receipt (%1)").arg(method) : reference});
    // Storing comes last because it moves payment away, and the ledger line above still copies
    // from it. The reply then reads the stored record.
    const DemoPayment& booked = caller.shop.payments.emplace_back(std::move(payment));
    // A new booking answers 201 with duplicate false; a repeat gives the default status with
    // duplicate true.
    return {{{"payment_id", booked.id.toStdString()}, {"duplicate", false}}, 201};
}

JsonReply paymentDetail(DemoState& state, const QString& id, const QHttpServerRequest& request)
{
    const ShopCaller caller = requireShopCaller(state, request);
    // Only the caller's own shop is searched, so an id that exists solely in another shop answers
    // 404.
    const DemoPayment* payment = findPayment(caller.shop, id);
    if (!payment)
        throw HttpError{404, "NOT_FOUND", "Payment not found"};
    return {{{"payment_id", payment->id.toStdString()},
             {"customer_id", payment->customerId.toStdString()},
             {"amount", payment->amount.toStdString()},
             {"method", payment->method.toStdString()},
             {"reference", textOrNull(payment->reference)},
             {"received_at", isoUtc(payment->receivedAt)},
             {"created_by_name", textOrNull(payment->createdByName)}}};
}

}  // namespace

void addReceiptRoutes(QHttpServer& server, DemoState& state)
{
    using Method = QHttpServerRequest::Method;
    addRoute(server, Method::Post, "/api/v1/payments/receipts",
             [&state](const QHttpServerRequest& request) { return recordReceipt(state, request); });
    addRoute<QString>(server, Method::Get, "/api/v1/payments/<arg>",
                      [&state](const QString& id, const QHttpServerRequest& request) {
                          return paymentDetail(state, id, request);
                      });
}

}  // namespace trovel::demo
