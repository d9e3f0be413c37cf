#pragma once

#include <QCoro/QCoroTask>

namespace trovel::test {
class FaultProxy;
}

namespace trovel::soak {

struct SoakClient;

// A sync of the outbox during which the cashier signs out at the counter, as the sync's first
// request goes out; then the cashier signs in again. False, and nothing done, when the outbox
// holds nothing to send.
QCoro::Task<bool> syncSigningOut(SoakClient& client, test::FaultProxy& proxy);

}  // namespace trovel::soak
