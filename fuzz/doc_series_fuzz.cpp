// Financial years and their document series.
#include "fuzz_input.h"

#include "features/docseries/document_series.h"
#include "features/docseries/financial_year.h"

using namespace trovel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::readEveryRecord<FinancialYear, DocumentSeries>(data, size);
    // Zero lets libFuzzer add the input to its corpus; -1 would keep it out.
    return 0;
}
