#pragma once

#include "fake_api_server.h"

#include <QTest>

namespace trovel::test {

// Longer than any wait of the program before it sends by itself (a searched list searches 350 ms
// after the last change at most, the cart asks for its quote 250 ms after one), with room for a
// loaded machine: a request the program started by mistake has reached the server by then.
inline constexpr int sendDelaysMs = 350 + 250;

// "Nothing (more) was sent", checked at once after an action, passes while a request is still
// on its way: wait this out first.
inline void waitPastDelays() { QTest::qWait(sendDelaysMs); }

// The requests to method and path once the program has had time to send any it was going to.
inline int countAfterDelays(const FakeApiServer& server, const QString& method, const QString& path)
{
    waitPastDelays();
    return server.countOf(method, path);
}

// Every request, counted the same way.
inline int countAfterDelays(const FakeApiServer& server)
{
    waitPastDelays();
    return int(server.requests().size());
}

}  // namespace trovel::test
