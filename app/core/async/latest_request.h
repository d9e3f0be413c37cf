#pragma once

#include <QtGlobal>

namespace trovel {

// Keeps a list showing the reply to its latest request: begin() before each load, isLatest()
// after the await; an older reply that arrives later is dropped.
class LatestRequest {
public:
    quint64 begin() { return ++m_latest; }
    bool isLatest(quint64 request) const { return request == m_latest; }

private:
    quint64 m_latest = 0;
};

}  // namespace trovel
