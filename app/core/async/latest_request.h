#pragma once

#include <QtGlobal>

namespace trovel {

// Tells whether a reply belongs to the latest of a screen's loads: a slow reply to an older
// request must not overwrite a newer one.
class LatestRequest {
public:
    // Call as a load starts; hold the number across the await.
    quint64 begin() { return ++m_latest; }
    bool isLatest(quint64 request) const { return request == m_latest; }

private:
    quint64 m_latest = 0;
};

}  // namespace trovel
