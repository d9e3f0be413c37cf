#pragma once

#include "demo_state.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <memory>

class QHttpServer;

namespace trovel::demo {

// The stand-in shop and console API server: in memory, seeded, on loopback only. Every reply
// is JSON; every failure carries the error envelope with a request id.
class DemoServer {
public:
    DemoServer();
    ~DemoServer();
    DemoServer(const DemoServer&) = delete;
    DemoServer& operator=(const DemoServer&) = delete;

    // Listens on 127.0.0.1; port 0 takes a free one. Gives the port, or 0 when it cannot listen.
    quint16 listen(quint16 port = 0);
    // "http://127.0.0.1:<port>", no trailing slash.
    QString baseUrl() const;

    // The data as the requests so far have changed it.
    DemoData& data() { return m_state.data; }
    // Makes every access token issued so far, shop and console, stop working at once.
    void expireAccessTokens();
    // Every access and refresh token issued so far, shop and console.
    QStringList issuedTokens() const;

private:
    DemoState m_state;
    std::unique_ptr<QHttpServer> m_http;
    quint16 m_port = 0;
};

}  // namespace trovel::demo
