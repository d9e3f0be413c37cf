// Supplier replies: the list, a supplier's detail, its ledger and a recorded payment.
#include "fuzz_input.h"

#include "shared/suppliers/record_payment_result.h"
#include "shared/suppliers/supplier_detail.h"
#include "shared/suppliers/supplier_ledger_entry.h"
#include "shared/suppliers/supplier_summary.h"

using namespace trovel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::readEveryRecord<SupplierSummary, SupplierDetail, SupplierLedgerEntry, RecordPaymentResult>(data, size);
    return 0;
}
