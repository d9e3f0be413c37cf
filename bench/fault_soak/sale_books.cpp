/*
 * Matches the day's sale records with the invoices booked, first by client transaction id and, for
 * sales with lines of their own, by content too. Each sale's count under its ids is held against
 * what was meant, then a sale found exactly once has its content compared field by field. Invoices
 * that matched a sale are gathered on the way, and what remains at the end was booked for nobody.
 * Every mismatch adds to a count and leaves a finding in words.
 */
#include "sale_books.h"

#include "demo_data.h"

#include <QSet>

#include <optional>

namespace trovel::soak {

namespace {

// Compares values, not text; a booked amount that does not parse equals nothing.
bool sameAmount(const QString& booked, const Decimal& charged)
{
    const std::optional<Decimal> amount = Decimal::parse(booked);
    return amount && *amount == charged;
}

// Lines must agree in order as well as in content. The sizes are compared first, so the shared
// index stays in range for both lists.
bool sameLines(const SaleCharge& charge, const demo::DemoInvoice& invoice)
{
    if (invoice.lines.size() != charge.lines.size())
        return false;
    for (std::size_t i = 0; i < charge.lines.size(); ++i) {
        const auto& [productId, quantity] = charge.lines[i];
        if (invoice.lines[i].productId != productId || !sameAmount(invoice.lines[i].quantity, quantity))
            return false;
    }
    return true;
}

QString tendersText(const std::vector<demo::DemoTender>& tenders)
{
    QStringList parts;
    for (const demo::DemoTender& tender : tenders)
        parts << tender.method + QLatin1Char(' ') + tender.amount;
    return parts.join(QStringLiteral(" + "));
}

// How the invoice differs from the charge, if it does.
std::optional<QString> contentDifference(const SaleCharge& charge, const demo::DemoInvoice& invoice)
{
    if (invoice.locationId != charge.locationId)
        return QStringLiteral("location %1, charged at %2").arg(invoice.locationId, charge.locationId);
    if (!sameLines(charge, invoice))
        return QStringLiteral("other lines than charged");
    // A sale without a customer is expected as an empty id on the invoice; the override reason
    // below is treated the same way.
    const QString customer = charge.customerId.value_or(QString());
    if (invoice.customerId != customer)
        return QStringLiteral("customer \"%1\", charged to \"%2\"").arg(invoice.customerId, customer);
    // Stands in for the amount of a tender that has none. If a sale was charged as one cash tender
    // without an amount and the invoice totals 52.50, its tender must be cash 52.50. A total that
    // does not parse leaves no amount, and the tenders then count as different.
    const std::optional<Decimal> total = Decimal::parse(invoice.grandTotal);
    bool sameTenders = invoice.tenders.size() == charge.tenders.size();
    for (std::size_t i = 0; sameTenders && i < charge.tenders.size(); ++i) {
        const ChargedTender& tender = charge.tenders[i];
        const std::optional<Decimal> amount = tender.amount ? tender.amount : total;
        sameTenders = invoice.tenders[i].method == tender.method && amount &&
                      sameAmount(invoice.tenders[i].amount, *amount);
    }
    if (!sameTenders) {
        QStringList charged;
        for (const ChargedTender& tender : charge.tenders)
            charged << tender.method + QLatin1Char(' ') + (tender.amount ? tender.amount->toFixed(2) : QStringLiteral("(total)"));
        return QStringLiteral("tenders %1 of a total %2, charged %3")
            .arg(tendersText(invoice.tenders), invoice.grandTotal, charged.join(QStringLiteral(" + ")));
    }
    const QString reason = charge.overrideReason.value_or(QString());
    if (invoice.overrideReason != reason)
        return QStringLiteral("override reason \"%1\", charged with \"%2\"").arg(invoice.overrideReason, reason);
    return std::nullopt;
}

QString saleName(const SaleRecord& sale)
{
    const QString how = sale.atCounter ? QStringLiteral("at the counter") : QStringLiteral("direct");
    return QStringLiteral("sale %1 (%2, ids %3%4)")
        .arg(sale.number)
        .arg(how, sale.ids.join(QStringLiteral(", ")),
             sale.steps.isEmpty() ? QString() : QStringLiteral("; ") + sale.steps.join(QStringLiteral(", ")));
}

}  // namespace

SaleBooks compareSales(const std::vector<const SaleRecord*>& sales, const std::vector<const demo::DemoInvoice*>& booked)
{
    SaleBooks books;
    QSet<const demo::DemoInvoice*> accounted;
    for (const SaleRecord* sale : sales) {
        // Invoices under the sale's ids and invoices that only share its content are kept apart:
        // the first decide lost or doubled, the second are extra bookings under a foreign id.
        // Content is looked at only with ownLines set, because sales with equal lines would claim
        // each other's invoices.
        std::vector<const demo::DemoInvoice*> underIds;
        int byContent = 0;
        for (const demo::DemoInvoice* invoice : booked) {
            const bool underId = sale->ids.contains(invoice->clientTransactionId);
            const bool ownContent = sale->ownLines && sameLines(sale->charge, *invoice);
            if (underId)
                underIds.push_back(invoice);
            byContent += ownContent && !underId ? 1 : 0;
            if (underId || ownContent)
                accounted.insert(invoice);
        }
        const int meant = sale->meant ? 1 : 0;
        const int times = int(underIds.size());
        // Meant 1 and found 0 adds one to lost; meant 1 and found 3 adds two to doubled; meant 0
        // and found 1 adds one to doubled.
        if (times != meant) {
            (times < meant ? books.lost : books.doubled) += std::abs(times - meant);
            books.findings << QStringLiteral("%1: booked %2 time(s) under its ids, meant %3")
                                  .arg(saleName(*sale))
                                  .arg(times)
                                  .arg(meant);
        }
        if (byContent > 0) {
            books.doubled += byContent;
            books.findings << QStringLiteral("%1: booked %2 more time(s) under ids it never went out under")
                                  .arg(saleName(*sale))
                                  .arg(byContent);
        }
        // With none or several there is no single invoice to hold against the charge, and the
        // count has already been reported.
        if (times != 1)
            continue;
        const demo::DemoInvoice& invoice = *underIds.front();
        if (const std::optional<QString> difference = contentDifference(sale->charge, invoice)) {
            ++books.wrongContent;
            // Reached only when the content agrees, so one sale adds at most one to wrongContent.
            books.findings << QStringLiteral("%1: invoice %2 has %3").arg(saleName(*sale), invoice.invoiceNumber, *difference);
        } else if (sale->shownInvoiceId && *sale->shownInvoiceId != invoice.id) {
            ++books.wrongContent;
            books.findings << QStringLiteral("%1: the checkout opened invoice %2, the sale is booked as %3")
                                  .arg(saleName(*sale), *sale->shownInvoiceId, invoice.id);
        }
    }
    for (const demo::DemoInvoice* invoice : booked) {
        if (accounted.contains(invoice))
            continue;
        ++books.doubled;
        books.findings << QStringLiteral("invoice %1 (id %2) was booked for no sale of the day")
                              .arg(invoice->invoiceNumber, invoice->clientTransactionId);
    }
    return books;
}

}  // namespace trovel::soak
