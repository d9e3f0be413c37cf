#pragma once

#include "core/decimal.h"
#include "shared/customers/customer_detail.h"
#include "shared/customers/ledger_entry.h"

#include <vector>

namespace trovel {

// The figures the customer ledger shows, worked out from what the server sent.

// Strictly more owed than the limit allows.
bool isOverLimit(const CustomerDetail& customer);
// Outstanding over the limit (over 1 rupee when there is no limit), from 0 to 1.
double creditUtilisation(const CustomerDetail& customer);

// The Invoices tab: INVOICE entries with a debit. The Payments tab: entries with a credit that
// are a RECEIPT or an INVOICE. Both keep the server's order.
std::vector<LedgerEntry> invoiceEntries(const std::vector<LedgerEntry>& entries);
std::vector<LedgerEntry> paymentEntries(const std::vector<LedgerEntry>& entries);

struct ReceiptBalances {
    Decimal previous;  // before the receipt
    Decimal after;     // after it
};

// The balances around an earlier entry, unwound from today's outstanding balance through the
// entries newer than it (the entries come newest first). An entry not among them is taken as
// the newest.
ReceiptBalances balancesAround(const Decimal& outstanding, const std::vector<LedgerEntry>& entries,
                               const LedgerEntry& entry);

}  // namespace trovel
