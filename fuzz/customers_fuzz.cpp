// Customer replies: the list, a customer's detail, the ledger, and receipts with their payments.
#include "fuzz_input.h"

#include "features/customers/receipt_records.h"
#include "shared/customers/customer_detail.h"
#include "shared/customers/customer_summary.h"
#include "shared/customers/ledger_entry.h"

using namespace trovel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::readEveryRecord<CustomerSummary, CustomerDetail, LedgerEntry, RecordReceiptResult, ManualPaymentDetail>(
        data, size);
    return 0;
}
