/*
 * Works out the ledger's figures from its arguments alone, storing and altering nothing. Amounts
 * are compared and summed as Decimal; only the utilisation ratio becomes a double.
 */
#include "features/customers/ledger_rules.h"

#include <algorithm>

namespace trovel {

namespace {

double asDouble(const Decimal& value) { return value.toPlainString().toDouble(); }

}  // namespace

bool isOverLimit(const CustomerDetail& customer) { return customer.outstandingBalance > customer.creditLimit; }

double creditUtilisation(const CustomerDetail& customer)
{
    // A divisor of 1 avoids dividing by zero: with no limit, 0.40 owed gives 0.4 and 500 owed is
    // cut to 1. A negative balance gives 0.
    const Decimal divisor = customer.creditLimit > Decimal(0) ? customer.creditLimit : Decimal(1);
    return std::clamp(asDouble(customer.outstandingBalance) / asDouble(divisor), 0.0, 1.0);
}

std::vector<LedgerEntry> invoiceEntries(const std::vector<LedgerEntry>& entries)
{
    std::vector<LedgerEntry> shown;
    std::copy_if(entries.begin(), entries.end(), std::back_inserter(shown), [](const LedgerEntry& entry) {
        return entry.documentType == QLatin1String("INVOICE") && entry.debit > Decimal(0);
    });
    return shown;
}

// An INVOICE entry with both a debit and a credit is in this list and in invoiceEntries.
std::vector<LedgerEntry> paymentEntries(const std::vector<LedgerEntry>& entries)
{
    std::vector<LedgerEntry> shown;
    std::copy_if(entries.begin(), entries.end(), std::back_inserter(shown), [](const LedgerEntry& entry) {
        return entry.credit > Decimal(0)
               && (entry.documentType == QLatin1String("RECEIPT") || entry.documentType == QLatin1String("INVOICE"));
    });
    return shown;
}

ReceiptBalances balancesAround(const Decimal& outstanding, const std::vector<LedgerEntry>& entries,
                               const LedgerEntry& entry)
{
    Decimal after = outstanding;
    const auto position = std::find_if(entries.begin(), entries.end(),
                                       [&entry](const LedgerEntry& held) { return held.id == entry.id; });
    if (position != entries.end()) {
        // With 700 owed now and one newer debit of 200, the balance after the entry was 500; if
        // the entry is a receipt of 500, the balance before it was 1000.
        for (auto newer = entries.begin(); newer != position; ++newer)
            after -= newer->debit - newer->credit;
    }
    return {after - entry.debit + entry.credit, after};
}

}  // namespace trovel
