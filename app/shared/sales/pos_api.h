#pragma once

#include "shared/locations/location_info.h"
#include "shared/sales/cart_model.h"
#include "shared/sales/finalize_result.h"
#include "shared/sales/quote_result.h"
#include "shared/sales/sale_body.h"
#include "shared/sales/tender_input.h"

#include <QCoro/QCoroTask>

#include <vector>

namespace trovel {

class ApiClient;

// The sale's REST calls, made per use around the shared client; it owns nothing and caches
// nothing. Request failures are the client's ApiError, unchanged; a malformed reply is a
// ReadError.
class PosApi {
public:
    explicit PosApi(ApiClient& api) : m_api(api) {}

    // POST /api/v1/pos/quote with {"lines": [...]}; the lines are read when the call starts.
    QCoro::Task<QuoteResult> quote(CartLines lines);
    // POST /api/v1/pos/invoices with the priced sale's body; a sale without a client transaction
    // id gets a fresh one.
    QCoro::Task<FinalizeResult> finalizeSale(SaleBody sale);
    // GET /api/v1/locations; the reply's required "locations" in reply order.
    QCoro::Task<std::vector<LocationInfo>> listLocations();

private:
    ApiClient& m_api;
};

}  // namespace trovel
