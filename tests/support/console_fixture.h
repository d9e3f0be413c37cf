/*
 * Starts a loopback server, scripts the branding and login replies, signs in through the services'
 * platform client and then wipes the request log, so a test sees just what its own screen asks
 * for. Screens opened in the window talk to that same server, and the helpers read its recorded
 * requests back.
 */
#pragma once

#include "core/ui/message_bar_host.h"
#include "core/ui/navigator.h"
#include "fake_api_server.h"
#include "features/platform/platform_api_client.h"
#include "run_task.h"
#include "test_app.h"

#include <QCoreApplication>
#include <QEvent>

#include <memory>

namespace trovel::test {

// A console administrator signed in against a fake server, with a window to open screens in.
struct ConsoleFixture {
    FakeApiServer server;
    // Built in the constructor body, since the base URL carries a port that is known only after
    // listen().
    std::unique_ptr<TestServices> services;
    TestWindow window;

    explicit ConsoleFixture(QSize size = {1280, 800}) : window(size)
    {
        server.listen();
        server.on("GET", "/api/v1/branding", FakeReply::ok(Json::object()));
        server.on("POST", "/api/v1/platform/auth/login",
                  FakeReply::ok({{"access_token", "pa"}, {"refresh_token", "pr"}, {"display_name", "Anitha"}}));
        services = std::make_unique<TestServices>(server.baseUrl());
        runTask((*services)->platformApiClient().login("superadmin", "secret"));
        server.clearRequests();
    }
    // Runs the pending deleteLater() deletions while the server, services and window still exist;
    // members are destroyed after this body.
    ~ConsoleFixture() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // The screen as the window's only route, made from the services and args.
    template <class Screen, class... Args>
    Screen* open(Args&&... args)
    {
        auto* screen = new Screen(**services, std::forward<Args>(args)...);
        window.navigator().pushAndRemoveAll(screen);
        return screen;
    }

    QList<RecordedRequest> sent(const QString& path) const { return server.requestsTo("GET", path); }
    // Needs at least one recorded GET to path, as an empty list has no last element.
    RecordedRequest last(const QString& path) const { return sent(path).last(); }
    QString barText()
    {
        const MessageBar* bar = window.messages().current();
        return bar ? bar->text : QString();
    }
};

}  // namespace trovel::test
