#pragma once

#include <QList>

#include <functional>
#include <memory>

namespace trovel {

enum class ConnectionKind { none, wifi, ethernet, mobile, bluetooth, other };

// Ends its listener's notifications when destroyed.
class ConnectivitySubscription {
public:
    virtual ~ConnectivitySubscription() = default;
};

// The platform's connectivity change notifications.
class ConnectivityPlatform {
public:
    using Listener = std::function<void(const QList<ConnectionKind>& current)>;

    virtual ~ConnectivityPlatform() = default;
    // Calls the listener on every change with the kinds of connection current after it; a list
    // holding only none means no connection at all.
    virtual std::unique_ptr<ConnectivitySubscription> subscribe(Listener listener) = 0;
};

}  // namespace trovel
