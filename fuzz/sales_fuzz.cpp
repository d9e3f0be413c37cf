// The till's sale replies: the quote, its lines, the finalised sale and the selling location.
#include "fuzz_input.h"

#include "shared/locations/location_info.h"
#include "shared/sales/finalize_result.h"
#include "shared/sales/quote_result.h"

using namespace trovel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::readEveryRecord<QuoteResult, QuoteLineResult, FinalizeResult, LocationInfo>(data, size);
    return 0;
}
