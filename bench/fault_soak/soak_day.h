#pragma once

#include "sale_record.h"
#include "soak_client.h"

#include "core/api/api_error.h"
#include "core/decimal.h"
#include "core/session/pending_writes.h"

#include <QCoro/QCoroTask>
#include <QSet>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <random>
#include <set>
#include <vector>

namespace trovel::test {
class FaultProxy;
}

namespace trovel::soak {

class CounterTill;

enum class Kind { sale, counterSale, saleReturn, newCustomer, receipt, supplierPayment, cashMovement };

// One thing the staff meant to record, and what became of it.
struct Operation {
    int number = 0;
    Kind kind = Kind::sale;
    bool cancelled = false;       // given up after the server said it failed
    bool bookedWhenGivenUp = false;  // the server had it when it was given up
    bool queued = false;          // a sale put in the outbox
    QString returnedInvoice;      // the invoice a return was made on
    QString customerId;           // a receipt's customer
    QString supplierId;           // a supplier payment's supplier
    QString marker;               // the amount or name that finds it in the books
};

// What the comparison of the books found.
struct BooksCheck {
    int lost = 0;
    int doubled = 0;
    QStringList findings;
};

// A shop's day of operations, run as staff would through the client against the server: sales
// posted directly and rung up at the counter, returns, new customers, receipts, supplier
// payments and cash movements, with the outbox synced now and then.
class SoakDay {
public:
    SoakDay(quint32 seed, int givingUpPercent, test::FaultProxy& proxy, CounterTill& till);

    // Once, with faults off: the cash day open, the parties to pay and be paid, the one cart
    // every direct sale rings up priced.
    QCoro::Task<> prepare(SoakClient& client);
    // The operation of this number, submitted again after every failure until the answer is
    // definite, or given up after the server answered that it failed. Its writes are bookings of
    // its kind for the proxy.
    QCoro::Task<> runOperation(SoakClient& client, int number);
    // Sends what the outbox holds, now and then while the cashier signs out at the counter (and
    // in again); a sale the server refused is put back, as staff would.
    QCoro::Task<> syncOutbox(SoakClient& client);
    // With faults off: syncs until the outbox is empty; what is left is a finding.
    QCoro::Task<QStringList> drain(SoakClient& client);
    // Every operation but the sales compared with the server's books, found by its marker.
    QCoro::Task<BooksCheck> compareOthers(SoakClient& client);

    const std::vector<Operation>& operations() const { return m_operations; }
    // The sales posted directly, as they went out.
    const std::deque<SaleRecord>& sales() const { return m_sales; }
    int refusals() const { return m_refusals; }
    int signOutsDuringSync() const { return m_signOutsDuringSync; }
    // Queued credit sales the server turned down over the customer's limit, let through by the
    // owner's review.
    int letThroughOverLimit() const { return m_letThroughOverLimit; }

private:
    Kind nextKind();
    bool drawn(int percent);
    bool givesUp(Kind kind, const QString& key);
    void giveUp(Operation& operation, const QString& key);
    // A sync, then the staff's review of every sale the server turned down.
    QCoro::Task<> sendOutbox(SoakClient& client);
    QCoro::Task<> sell(SoakClient& client, Operation& operation);
    QCoro::Task<> returnGoods(SoakClient& client, Operation& operation);
    QCoro::Task<> addCustomer(SoakClient& client, Operation& operation);
    QCoro::Task<> takeReceipt(SoakClient& client, Operation& operation);
    QCoro::Task<> paySupplier(SoakClient& client, Operation& operation);
    QCoro::Task<> moveCash(SoakClient& client, Operation& operation);
    template <class Draft>
    QCoro::Task<> submitUntilDefinite(Operation& operation, PendingWrite<Draft> write, Draft draft,
                                      std::function<QCoro::Task<>(QString)> sendUnderKey);
    void refuse(const Operation& operation, const ApiError& error);

    std::mt19937 m_random;
    int m_givingUpPercent;
    test::FaultProxy& m_proxy;
    CounterTill& m_till;
    std::set<Kind> m_gaveUpBooked;  // the kinds of which an operation was given up after the server had it
    std::vector<Operation> m_operations;
    std::deque<SaleRecord> m_sales;  // a sale's record stays put while it is sent
    QStringList m_customers;
    QStringList m_suppliers;
    QStringList m_returnable;  // numbers of invoices answered online, not yet returned against
    int m_refusals = 0;
    int m_signOutsDuringSync = 0;
    int m_letThroughOverLimit = 0;
    Decimal m_saleTotal;  // what the one cart every direct sale rings up comes to
};

const char* kindName(Kind kind);

}  // namespace trovel::soak
