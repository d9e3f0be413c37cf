// The cash day: the session, its cash movements and the close.
#include "fuzz_input.h"

#include "shared/eod/cash_movement.h"
#include "shared/eod/close_session_result.h"
#include "shared/eod/eod_session.h"

using namespace trovel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::readEveryRecord<EodSession, CashMovement, CloseSessionResult>(data, size);
    return 0;
}
