// Invoice replies: the history's summaries and an invoice's detail with its store, lines, taxes
// and tenders.
#include "fuzz_input.h"

#include "features/pos/invoice_detail.h"
#include "features/pos/invoice_summary.h"

using namespace trovel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::readEveryRecord<InvoiceSummary, InvoiceDetail, InvoiceStoreDetail, InvoiceLineDetail, InvoiceLineTax,
                          InvoiceTenderDetail>(data, size);
    return 0;
}
