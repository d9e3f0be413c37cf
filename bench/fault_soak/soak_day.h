#pragma once

#include "core/api/api_error.h"
#include "core/decimal.h"
#include "core/session/pending_writes.h"
#include "soak_client.h"

#include <QCoro/QCoroTask>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <random>
#include <vector>

namespace trovel::soak {

enum class Kind { sale, saleReturn, newCustomer, receipt, supplierPayment, cashMovement };

// One thing the staff meant to record, and what became of it.
struct Operation {
    int number = 0;
    Kind kind = Kind::sale;
    bool cancelled = false;    // given up after the server said it failed
    bool queued = false;       // a sale put in the outbox
    QString invoiceNumber;     // a sale answered online, or a queued one once the outbox sent it
    QString returnedInvoice;   // the invoice a return was made on
    QString customerId;        // a receipt's customer
    QString supplierId;        // a supplier payment's supplier
    QString marker;            // the amount or name that finds it in the books
    QString givenUpKey;        // the key it was given up under: booked if the server ever had it
};

// What the comparison found.
struct BooksCheck {
    int lost = 0;
    int doubled = 0;
    QStringList findings;
};

// A shop's day of operations, run as staff would through the client against the server.
class SoakDay {
public:
    // reachedServer tells whether a key was ever delivered to the server: a server that failed
    // after booking has booked, and the operation is meant once even though the staff gave up.
    SoakDay(quint32 seed, int givingUpPercent, std::function<bool(QString)> reachedServer)
        : m_random(seed), m_givingUpPercent(givingUpPercent), m_reachedServer(std::move(reachedServer))
    {
    }

    // Once, with faults off: the cash day open, the parties to pay and be paid, the books as
    // they stand before the day.
    QCoro::Task<> prepare(SoakClient& client);
    // The operation of this number, submitted again after every failure until the answer is
    // definite, or given up after the server answered that it failed.
    QCoro::Task<> runOperation(SoakClient& client, int number);
    // Sends what the outbox holds; a sale the server refused is put back, as staff would.
    QCoro::Task<> syncOutbox(SoakClient& client);
    // With faults off: sync until the outbox is empty, then every operation's booking compared.
    // invoicesUnder counts the server's invoices under a client transaction id.
    QCoro::Task<BooksCheck> drainAndCompare(SoakClient& client, std::function<int(QString)> invoicesUnder);

    const std::vector<Operation>& operations() const { return m_operations; }
    int refusals() const { return m_refusals; }

private:
    Kind nextKind();
    bool givesUp(const QString& key);
    QCoro::Task<> sell(SoakClient& client, Operation& operation);
    QCoro::Task<> returnGoods(SoakClient& client, Operation& operation);
    QCoro::Task<> addCustomer(SoakClient& client, Operation& operation);
    QCoro::Task<> takeReceipt(SoakClient& client, Operation& operation);
    QCoro::Task<> paySupplier(SoakClient& client, Operation& operation);
    QCoro::Task<> moveCash(SoakClient& client, Operation& operation);
    QCoro::Task<QSet<QString>> invoiceNumbers(SoakClient& client);
    void noteSentSale(const QString& clientTransactionId, const QString& invoiceNumber);
    template <class Draft>
    QCoro::Task<> submitUntilDefinite(Operation& operation, PendingWrite<Draft> write, Draft draft,
                                      std::function<QCoro::Task<>(QString)> sendUnderKey);
    void refuse(const Operation& operation, const ApiError& error);

    std::mt19937 m_random;
    int m_givingUpPercent;
    std::function<bool(QString)> m_reachedServer;
    bool m_gaveUpBooked = false;  // some operation was given up after the server had booked it
    std::vector<Operation> m_operations;
    QStringList m_customers;
    QStringList m_suppliers;
    QSet<QString> m_invoicesBefore;
    QStringList m_returnable;  // numbers of invoices answered online, not yet returned against
    int m_refusals = 0;
    Decimal m_saleTotal;  // what the one cart every sale rings up comes to
};

const char* kindName(Kind kind);

}  // namespace trovel::soak
