// Sales return replies: the invoice looked up for a return, its lines, and the posted return.
#include "fuzz_input.h"

#include "features/returns/invoice_for_return.h"
#include "features/returns/post_return_result.h"

using namespace trovel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::readEveryRecord<InvoiceForReturn, InvoiceLineForReturn, PostReturnResult>(data, size);
    return 0;
}
