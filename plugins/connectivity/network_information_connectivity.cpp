/*
 * Turns Qt's network change signals into calls of a listener. The constructor loads the backend,
 * and subscribe connects the listener to two signals and returns an object that holds these
 * connections until it is destroyed.
 */
#include "connectivity/network_information_connectivity.h"

#include "connectivity/connection_kinds.h"

#include <QNetworkInformation>

namespace trovel {

namespace {

// Owns one subscriber's signal connections; destroying it ends the calls. With an empty list it
// does nothing.
class ConnectionsSubscription : public ConnectivitySubscription {
public:
    explicit ConnectionsSubscription(QList<QMetaObject::Connection> connections)
        : m_connections(std::move(connections))
    {
    }
    ~ConnectionsSubscription() override
    {
        for (const auto& connection : m_connections)
            QObject::disconnect(connection);
    }

private:
    QList<QMetaObject::Connection> m_connections;
};

}  // namespace

NetworkInformationConnectivity::NetworkInformationConnectivity()
{
    // Without a backend the pointer stays null, which subscribe checks.
    if (QNetworkInformation::loadDefaultBackend())
        m_information = QNetworkInformation::instance();
}

std::unique_ptr<ConnectivitySubscription> NetworkInformationConnectivity::subscribe(Listener listener)
{
    if (!m_information)
        return std::make_unique<ConnectionsSubscription>(QList<QMetaObject::Connection>{});
    // Copied so that the lambda does not capture this object and a subscription can outlive it.
    // The listener runs on changes only, not at once with the current state.
    auto* information = m_information;
    // Reachability and medium change apart; either way the listener gets the whole current list.
    const auto notify = [information, listener] {
        listener(connectionKinds(information->reachability(), information->transportMedium()));
    };
    return std::make_unique<ConnectionsSubscription>(QList<QMetaObject::Connection>{
        QObject::connect(information, &QNetworkInformation::reachabilityChanged, information, notify),
        QObject::connect(information, &QNetworkInformation::transportMediumChanged, information, notify),
    });
}

}  // namespace trovel
