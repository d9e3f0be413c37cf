/*
 * Reads the current cash session from the server's JSON, checking some fields it does not keep.
 */
#include "shared/eod/eod_session.h"

#include "core/json/json_read.h"

namespace trovel {

EodSession EodSession::fromJson(const Json& object)
{
    EodSession session;
    requireString(object, "session_id");
    requireDate(object, "business_date");
    session.openingCash = requireDecimal(object, "opening_cash");
    session.cashSales = requireDecimal(object, "cash_sales");
    session.cashRefunds = requireDecimal(object, "cash_refunds");
    session.expectedCash = requireDecimal(object, "expected_cash");
    // Either figure may be missing, and stays empty then rather than becoming zero.
    session.actualCash = optionalDecimal(object, "actual_cash");
    session.variance = optionalDecimal(object, "variance");
    // Kept as sent; for an unknown status both isOpen and isClosed are false.
    session.status = requireString(object, "status");
    return session;
}

}  // namespace trovel
