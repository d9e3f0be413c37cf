#pragma once

#include <QCoro/QCoroTask>

namespace trovel::soak {

struct SoakClient;

// The staff's review of the sales the server turned down at a sync, as the outbox shows them:
// "Retry" on each. A credit sale queued when its post got no answer went out without an
// override, since none was asked for; over the customer's limit the server turns it down at
// every sync, and "Retry" alone never gets it booked. For such a sale the owner raises the
// customer's limit, retries it and syncs, then sets the limit back. Gives how many were let
// through so.
QCoro::Task<int> reviewRefusedSales(SoakClient& client);

}  // namespace trovel::soak
