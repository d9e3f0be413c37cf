/*
 * Draws and runs the day's operations one by one and writes down what each should leave in the
 * server's books. Each write goes out under a key from the session's pending writes until it
 * succeeds, is refused or is given up; a direct sale without an answer goes to the outbox instead,
 * which syncOutbox and drain send on. prepare must run first, since it fills the customers,
 * suppliers and sale total that the operations use. compareOthers then counts every operation but
 * the sales in the server's data, while the sales are kept as records for the caller to compare.
 */
#include "soak_day.h"

#include "counter_till.h"
#include "fault_proxy.h"
#include "outbox_review.h"
#include "soak_answers.h"
#include "sync_sign_out.h"

#include "core/api/api_error.h"
#include "core/json/json.h"
#include "features/customers/receipt_api.h"
#include "features/returns/returns_api.h"
#include "shared/customers/customer_api.h"
#include "shared/eod/eod_api.h"
#include "shared/sales/cart_model.h"
#include "shared/sales/pos_api.h"
#include "shared/sales/sale_body.h"
#include "shared/suppliers/supplier_api.h"

#include <QScopeGuard>

#include <functional>
#include <map>
#include <optional>

namespace trovel::soak {

namespace {

const QString saleLocation = QStringLiteral("loc-shop");
const QString soldProduct = QStringLiteral("prod-maize");
const Decimal soldQuantity = *Decimal::parse(QStringLiteral("0.5"));
// compareOthers turns a returned quantity into a number of returns by multiplying by ten, so a
// change here must be made there too.
const Decimal returnedQuantity = *Decimal::parse(QStringLiteral("0.1"));

// What sends one draft under a key; named before it is awaited.
using Sender = std::function<QCoro::Task<>(QString)>;

// Both the quote in prepare and the body in sell come from this cart, so the total quoted once
// fits every direct sale.
CartLines soldCart()
{
    CartModel cart;
    Product product;
    product.id = soldProduct;
    cart.addProduct(product);
    cart.updateQuantity(soldProduct, soldQuantity);
    return cart.lines();
}

// An amount no other operation of its kind uses: base + number paise.
Decimal markerAmount(int base, int number)
{
    // With base 10, number 237 gives 12.37 and number 5 gives 10.05. The padding to two digits
    // matters: without it 5 would give 10.5, the same amount as 50.
    return *Decimal::parse(QStringLiteral("%1.%2").arg(base + number / 100).arg(number % 100, 2, 10, QLatin1Char('0')));
}

}  // namespace

const char* kindName(Kind kind)
{
    switch (kind) {
    case Kind::sale: return "sale";
    case Kind::counterSale: return "sale at the counter";
    case Kind::saleReturn: return "return";
    case Kind::newCustomer: return "new customer";
    case Kind::receipt: return "receipt";
    case Kind::supplierPayment: return "supplier payment";
    case Kind::cashMovement: return "cash movement";
    }
    return "?";
}

SoakDay::SoakDay(quint32 seed, int givingUpPercent, test::FaultProxy& proxy, CounterTill& till)
    : m_random(seed), m_givingUpPercent(givingUpPercent), m_proxy(proxy), m_till(till)
{
}

Kind SoakDay::nextKind()
{
    // A shop's day: mostly sales, half of them at the counter, then receipts and cash, fewer
    // returns, customers and payments.
    static const std::discrete_distribution<int> mix{20, 20, 8, 8, 16, 12, 16};
    // The drawn index is cast to Kind, so the weights must stand in the order of its enumerators.
    // They add up to 100 and read as percentages. Drawing changes the distribution object, hence a
    // copy of the constant one.
    std::discrete_distribution<int> draw = mix;
    return Kind(draw(m_random));
}

// Draws from 1 to 100, so 0 percent never holds and 100 always does. Each call moves the shared
// generator on and so shifts what is drawn after it.
bool SoakDay::drawn(int percent) { return std::uniform_int_distribution<int>(1, 100)(m_random) <= percent; }

bool SoakDay::givesUp(Kind kind, const QString& key)
{
    // Drawn before the proxy is asked, so each call uses up one draw whichever way the decision
    // falls.
    const bool chance = drawn(m_givingUpPercent);
    // The first failure of a write of a kind the server had booked is given up whatever the
    // draw, so every day walks the road of a sale, and of the other kinds, given up though booked.
    const bool booked = m_proxy.reachedServer(key);
    const bool givingUp = chance || (booked && !m_gaveUpBooked.contains(kind));
    if (givingUp && booked)
        m_gaveUpBooked.insert(kind);
    return givingUp;
}

void SoakDay::giveUp(Operation& operation, const QString& key)
{
    // Cancelled alone does not mean absent from the books: the server may have booked the write
    // and then failed to say so. compareOthers expects such an operation once, and one that never
    // reached the server not at all.
    operation.cancelled = true;
    // Whether it was meant is settled now: nothing sends the key again.
    operation.bookedWhenGivenUp = m_proxy.reachedServer(key);
}

QCoro::Task<> SoakDay::prepare(SoakClient& client)
{
    EodApi eod(client.api);
    // A 404 is the answer for no open session, and a session is then opened; any other error ends
    // the preparation. These calls are not repeated on failure, so they belong before the faults
    // are switched on.
    bool dayOpen = true;
    try {
        co_await eod.getSession();
    } catch (const ApiError& error) {
        if (error.statusCode() != 404)
            throw;
        dayOpen = false;
    }
    if (!dayOpen)
        co_await eod.openSession(*Decimal::parse(QStringLiteral("5000")), newUuidV4());
    // Neither list may stay empty: receipts and supplier payments pick from them by operation
    // number modulo the size.
    for (const CustomerSummary& customer : co_await CustomerApi(client.api).search(QString()))
        m_customers << customer.id;
    for (const SupplierSummary& supplier : co_await SupplierApi(client.api).search(QString()))
        m_suppliers << supplier.id;
    m_saleTotal = (co_await PosApi(client.api).quote(soldCart())).grandTotal;
}

QCoro::Task<> SoakDay::runOperation(SoakClient& client, int number)
{
    Operation& operation = m_operations.emplace_back();
    operation.number = number;
    operation.kind = nextKind();
    // A return needs an invoice from an earlier direct sale. Until there is one, the operation
    // becomes such a sale, which can supply it.
    if (operation.kind == Kind::saleReturn && m_returnable.isEmpty())
        operation.kind = Kind::sale;
    // The till keeps its own sale records, so this operation holds no more than its number and
    // kind, and compareOthers passes over it.
    if (operation.kind == Kind::counterSale) {
        co_await m_till.ringUp(client, number);
        co_return;
    }
    m_proxy.setBooking(QString::fromLatin1(kindName(operation.kind)));
    // Clears the proxy's label however the operation ends, also when it throws, so later requests
    // are not counted under this kind.
    const auto booked = qScopeGuard([this] { m_proxy.setBooking(QString()); });
    switch (operation.kind) {
    case Kind::sale: co_await sell(client, operation); break;
    case Kind::counterSale: break;
    case Kind::saleReturn: co_await returnGoods(client, operation); break;
    case Kind::newCustomer: co_await addCustomer(client, operation); break;
    case Kind::receipt: co_await takeReceipt(client, operation); break;
    case Kind::supplierPayment: co_await paySupplier(client, operation); break;
    case Kind::cashMovement: co_await moveCash(client, operation); break;
    }
}

// The one road of every write but the sale: the same draft goes out again under its kept key
// until the server answers; after the server says it failed, the person may give up.
template <class Draft>
QCoro::Task<> SoakDay::submitUntilDefinite(Operation& operation, PendingWrite<Draft> write, Draft draft,
                                           std::function<QCoro::Task<>(QString)> sendUnderKey)
{
    while (true) {
        std::optional<PendingSend> sending = write.send(draft);
        std::optional<ApiError> failure;
        try {
            co_await sendUnderKey(sending->key());
            sending->succeeded();
            co_return;
        } catch (const ApiError& error) {
            // Kept for use after the handler, because C++ allows no co_await inside a catch block
            // and the work below should not run in one.
            failure = error;
        }
        // Copied out first, since the reset destroys the send that holds it, and giving up still
        // has to ask the proxy about this key.
        const QString key = sending->key();
        sending.reset();
        const Answer answer = answerOf(*failure);
        if (answer == Answer::refused) {
            refuse(operation, *failure);
            write.drop();
            co_return;
        }
        // As the screens do, the key is kept after a server failure too; only giving up drops it.
        if (answer == Answer::serverFailed && givesUp(operation.kind, key)) {
            write.drop();
            giveUp(operation, key);
            co_return;
        }
    }
}

void SoakDay::refuse(const Operation& operation, const ApiError& error)
{
    ++m_refusals;
    qWarning("soak: operation %d (%s) refused: %s", operation.number, kindName(operation.kind),
             qPrintable(error.toString()));
}

QCoro::Task<> SoakDay::sell(SoakClient& client, Operation& operation)
{
    // The operation number sets this entry apart from those of other direct sales. The draft text
    // below stays the same on each round, as the cart does.
    PendingWrite<QString> write = client.session.pendingWrites().entry<QString>(QStringLiteral("direct sale"),
                                                                                  QString::number(operation.number));
    const QString draft = QStringLiteral("one cart");
    SaleBody sale = SaleBody::charged(saleLocation, saleLinesOf(soldCart()), std::nullopt,
                                      {{QString::fromLatin1(TenderInput::cash), m_saleTotal}}, false);
    // Written before the first post, so the sale is compared however it ends. ownLines stays false
    // because all direct sales have the same lines, and only ids can tell their invoices apart.
    SaleRecord& record = m_sales.emplace_back();
    record.number = operation.number;
    record.charge.locationId = saleLocation;
    record.charge.lines = {{soldProduct, soldQuantity}};
    record.charge.tenders = {{QString::fromLatin1(TenderInput::cash), m_saleTotal}};
    while (true) {
        std::optional<PendingSend> sending = write.send(draft);
        const QString transactionId = sending->key();
        sale.clientTransactionId = transactionId;
        // Noted before the post goes out: the server may book the sale even when the answer is
        // lost.
        record.addId(transactionId);
        std::optional<ApiError> failure;
        try {
            const FinalizeResult posted = co_await PosApi(client.api).finalizeSale(sale);
            sending->succeeded();
            // Only a sale whose success was seen can be returned later, as the return looks it up
            // by this invoice number.
            m_returnable << posted.invoiceNumber;
            co_return;
        } catch (const ApiError& error) {
            failure = error;
        }
        sending.reset();
        switch (answerOf(*failure)) {
        case Answer::noAnswer:
            // The counter queues the sale under the id of the post, so a post the server did book
            // is taken for a repeat when the outbox sends it.
            write.drop();
            co_await client.outbox->enqueueInvoice(transactionId, QString::fromUtf8(toJsonBytes(sale.toJson())));
            // The record stays meant: the sale is still owed to the books, and the outbox has to
            // bring it there.
            operation.queued = true;
            co_return;
        case Answer::serverFailed:
            if (givesUp(operation.kind, transactionId)) {
                write.drop();
                giveUp(operation, transactionId);
                // Given up after the server had it, the sale must be found once; given up before,
                // not at all.
                record.meant = operation.bookedWhenGivenUp;
                co_return;
            }
            // Leaves the switch only, so the loop posts the sale again.
            break;
        case Answer::refused:
            refuse(operation, *failure);
            write.drop();
            record.meant = false;
            co_return;
        case Answer::done: break;
        }
    }
}

QCoro::Task<> SoakDay::returnGoods(SoakClient& client, Operation& operation)
{
    // Taken off the list, so no invoice is returned by two operations and a count above one means
    // a double booking.
    const QString number = m_returnable.takeFirst();
    operation.returnedInvoice = number;
    ReturnsApi returns(client.api);
    const std::function<QCoro::Task<InvoiceForReturn>()> lookUp = [&returns, number] {
        return returns.lookupInvoice(number);
    };
    // Faults hit look-ups too, so this read is repeated until it is answered; a refusal is thrown
    // on.
    const InvoiceForReturn invoice = co_await askUntilAnswered<InvoiceForReturn>(lookUp);
    ReturnLineDraft returned;
    returned.line = invoice.lines.front();
    returned.quantity = returnedQuantity;
    returned.conditionStatus = QStringLiteral("SELLABLE");
    const std::vector<ReturnLineDraft> lines{returned};
    PendingWrite<QString> write = client.session.pendingWrites().entry<QString>(QStringLiteral("return"), number);
    // The returns client is captured by reference. That holds because the submission is awaited in
    // this function, which keeps the client alive until the last send is over.
    const Sender send = [&returns, lines, invoice](QString key) -> QCoro::Task<> {
        co_await returns.postReturn(lines, invoice.id, QString(), QStringLiteral("CASH"), key);
    };
    co_await submitUntilDefinite<QString>(operation, write, number, send);
}

QCoro::Task<> SoakDay::addCustomer(SoakClient& client, Operation& operation)
{
    CustomerFields fields;
    // Number 42 gives "Soak Customer 00042". The name is the marker by which compareOthers finds
    // the customer again.
    fields.name = QStringLiteral("Soak Customer %1").arg(operation.number, 5, 10, QLatin1Char('0'));
    fields.customerType = QStringLiteral("FARMER");
    operation.marker = fields.name;
    CustomerApi customers(client.api);
    PendingWrite<QString> write = client.session.pendingWrites().entry<QString>(QStringLiteral("new customer"));
    const Sender send = [&customers, fields](QString key) -> QCoro::Task<> {
        co_await customers.postCustomer(fields, std::nullopt, key);
    };
    co_await submitUntilDefinite<QString>(operation, write, fields.name, send);
}

QCoro::Task<> SoakDay::takeReceipt(SoakClient& client, Operation& operation)
{
    ReceiptDraft draft;
    // Customers take turns by operation number, so several receipts land in one ledger and only
    // the amount tells them apart.
    draft.customerId = m_customers.at(operation.number % m_customers.size());
    draft.amount = markerAmount(10, operation.number);
    draft.method = QStringLiteral("CASH");
    operation.customerId = draft.customerId;
    operation.marker = draft.amount.toFixed(2);
    ReceiptApi receipts(client.api);
    PendingWrite<ReceiptDraft> write =
        client.session.pendingWrites().entry<ReceiptDraft>(QStringLiteral("receipt"), draft.customerId);
    const Sender send = [&receipts, draft](QString key) -> QCoro::Task<> {
        co_await receipts.recordReceipt(draft, key);
    };
    co_await submitUntilDefinite<ReceiptDraft>(operation, write, draft, send);
}

QCoro::Task<> SoakDay::paySupplier(SoakClient& client, Operation& operation)
{
    const QString supplierId = m_suppliers.at(operation.number % m_suppliers.size());
    const Decimal amount = markerAmount(30, operation.number);
    operation.supplierId = supplierId;
    // Two decimals, the same form compareOthers gives the ledger's debit before comparing the
    // texts.
    operation.marker = amount.toFixed(2);
    SupplierApi suppliers(client.api);
    PendingWrite<QString> write =
        client.session.pendingWrites().entry<QString>(QStringLiteral("supplier payment"), supplierId);
    const Sender send = [&suppliers, supplierId, amount](QString key) -> QCoro::Task<> {
        co_await suppliers.recordPayment(supplierId, amount, QStringLiteral("CASH"), QString(), key);
    };
    co_await submitUntilDefinite<QString>(operation, write, operation.marker, send);
}

QCoro::Task<> SoakDay::moveCash(SoakClient& client, Operation& operation)
{
    const Decimal amount = markerAmount(5, operation.number);
    // Cash movements are found by this reason and not by amount; it is compared whole, so deposit
    // 1 is not taken for deposit 11.
    operation.marker = QStringLiteral("soak deposit %1").arg(operation.number);
    EodApi eod(client.api);
    PendingWrite<QString> write = client.session.pendingWrites().entry<QString>(QStringLiteral("cash movement"));
    const QString reason = operation.marker;
    const Sender send = [&eod, amount, reason](QString key) -> QCoro::Task<> {
        co_await eod.recordCashMovement(amount, QStringLiteral("IN"), QStringLiteral("DEPOSIT"), reason, key);
    };
    co_await submitUntilDefinite<QString>(operation, write, reason, send);
}

QCoro::Task<> SoakDay::syncOutbox(SoakClient& client)
{
    // The first sync with something to send, and now and then another, meets a sign-out.
    if ((m_signOutsDuringSync == 0 || drawn(15)) && co_await syncSigningOut(client, m_proxy))
        ++m_signOutsDuringSync;
    co_await sendOutbox(client);
}

QCoro::Task<> SoakDay::sendOutbox(SoakClient& client)
{
    // A sync that throws is logged, and the review still runs over the rows already marked failed.
    try {
        co_await client.sync.syncPendingInvoices();
    } catch (const std::exception& failure) {
        qWarning("soak: sync failed: %s", failure.what());
    }
    m_letThroughOverLimit += co_await reviewRefusedSales(client);
}

QCoro::Task<QStringList> SoakDay::drain(SoakClient& client)
{
    // Each round syncs and then retries what was turned down, for the next round to send. The
    // bound of 20 ends the drain even if a sale can never be booked; whatever is not synced by
    // then is listed below with its status, last error and payload.
    for (int round = 0; round < 20 && co_await client.outbox->pendingInvoiceCount() > 0; ++round)
        co_await sendOutbox(client);
    QStringList left;
    for (const Json& row : co_await client.outbox->allOutboxEntries()) {
        if (row.value("status", std::string()) == LocalDatabase::statusSynced)
            continue;
        const Json error = row.value("last_error", Json());
        left << QStringLiteral("sale %1 left in the outbox as %2 (%3): %4")
                    .arg(fromStd(row.at("client_transaction_id").get<std::string>()),
                         fromStd(row.value("status", std::string())),
                         error.is_string() ? fromStd(error.get<std::string>()) : QStringLiteral("no error"),
                         fromStd(row.value("payload_json", std::string())));
    }
    co_return left;
}

QCoro::Task<BooksCheck> SoakDay::compareOthers(SoakClient& client)
{
    BooksCheck check;
    const auto tally = [&check](const Operation& operation, int booked) {
        // An operation given up though booked is meant once: finding it twice adds one to doubled,
        // finding none adds one to lost.
        const int meant = !operation.cancelled || operation.bookedWhenGivenUp ? 1 : 0;
        if (booked == meant)
            return;
        (booked < meant ? check.lost : check.doubled) += std::abs(booked - meant);
        check.findings << QStringLiteral("operation %1 (%2, %3): booked %4 time(s), meant %5")
                              .arg(operation.number)
                              .arg(QString::fromLatin1(kindName(operation.kind)), operation.marker)
                              .arg(booked)
                              .arg(meant);
    };

    // Each kind is found by its marker.
    CustomerApi customers(client.api);
    // Each ledger is fetched once, at the first operation that needs it, and reused for the others
    // of the same customer or supplier.
    std::map<QString, std::vector<LedgerEntry>> customerLedgers;
    std::map<QString, std::vector<SupplierLedgerEntry>> supplierLedgers;
    const std::vector<CashMovement> movements = co_await EodApi(client.api).listCashMovements();
    for (const Operation& operation : m_operations) {
        int booked = 0;
        switch (operation.kind) {
        case Kind::sale:
        // Skips the tally as well; sales are compared through their records.
        case Kind::counterSale: continue;
        case Kind::saleReturn: {
            // A returned quantity of 0.1 counts as one return and 0.2 as two; rounding removes the
            // small error of the binary fraction.
            const InvoiceForReturn invoice = co_await ReturnsApi(client.api).lookupInvoice(operation.returnedInvoice);
            // Each return takes back a tenth of the one line sold.
            booked = qRound(invoice.lines.front().alreadyReturned.toFixed(3).toDouble() * 10);
            break;
        }
        case Kind::newCustomer:
            // The search may also give customers that merely resemble the marker, so only an exact
            // name counts.
            for (const CustomerSummary& found : co_await customers.search(operation.marker))
                booked += found.name == operation.marker;
            break;
        case Kind::receipt: {
            auto ledger = customerLedgers.find(operation.customerId);
            if (ledger == customerLedgers.end())
                ledger = customerLedgers.emplace(operation.customerId, co_await customers.getLedger(operation.customerId)).first;
            // Each comparison adds one when true. The document type is checked as well, so another
            // kind of entry with the same credit is not taken for the receipt.
            for (const LedgerEntry& entry : ledger->second)
                booked += entry.documentType == QLatin1String("RECEIPT") && entry.credit.toFixed(2) == operation.marker;
            break;
        }
        case Kind::supplierPayment: {
            auto ledger = supplierLedgers.find(operation.supplierId);
            if (ledger == supplierLedgers.end())
                ledger = supplierLedgers
                             .emplace(operation.supplierId, co_await SupplierApi(client.api).getLedger(operation.supplierId))
                             .first;
            for (const SupplierLedgerEntry& entry : ledger->second)
                booked += entry.documentType == QLatin1String("PAYMENT") && entry.debit.toFixed(2) == operation.marker;
            break;
        }
        case Kind::cashMovement:
            for (const CashMovement& movement : movements)
                booked += movement.reason == operation.marker;
            break;
        }
        tally(operation, booked);
    }
    co_return check;
}

}  // namespace trovel::soak
