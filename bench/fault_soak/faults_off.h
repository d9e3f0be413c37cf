#pragma once

#include "fault_proxy.h"

namespace trovel::soak {

// No faults for a scope: the counter's look-ups (its locations, catalogue, quote and customer)
// run clean, so that the faults fall on the checkout's posts. The share before comes back at
// the end.
class FaultsOff {
public:
    explicit FaultsOff(test::FaultProxy& proxy) : m_proxy(proxy), m_share(proxy.faultShare())
    {
        proxy.setFaultShare(0);
    }
    ~FaultsOff() { m_proxy.setFaultShare(m_share); }
    FaultsOff(const FaultsOff&) = delete;
    FaultsOff& operator=(const FaultsOff&) = delete;

private:
    test::FaultProxy& m_proxy;
    double m_share;
};

}  // namespace trovel::soak
