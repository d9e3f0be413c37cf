#pragma once

#include "core/local/in_memory_local_database.h"
#include "core/services/app_services.h"
#include "core/session/in_memory_key_value_store.h"
#include "core/session/secure_storage.h"
#include "core/session/session_holder.h"

#include <QStackedWidget>
#include <QWidget>

#include <functional>
#include <memory>

class QImage;

namespace trovel {
class MessageBarHost;
class Navigator;
}

namespace trovel::test {

// The root services over in-memory stores, pointed at a test server. Every secure store the
// services make is a view of `secureStore`, as on the platform, where they share one store.
struct TestServices {
    // Makes a local store that takes the signed-in shop from the services' sessions.
    using StoreMaker = std::function<std::unique_ptr<LocalDatabase>(const SessionHolder&)>;

    explicit TestServices(const QString& baseUrl, PlatformPlugins platform = {});
    // The local store made by makeStore, in place of the in-memory one.
    TestServices(const QString& baseUrl, const StoreMaker& makeStore);

    InMemoryKeyValueStore secureStore;
    SecureStorage secureStorage{secureStore};
    SessionHolder sessions;
    InMemoryLocalDatabase localDatabase{sessions};
    std::unique_ptr<LocalDatabase> madeStore;
    std::unique_ptr<AppServices> services;

    AppServices& operator*() { return *services; }
    AppServices* operator->() { return services.get(); }
    // The local store the services use.
    LocalDatabase& store() { return madeStore ? *madeStore : localDatabase; }
    // Holds a session of the shop with the access token, as a sign-in leaves it but without a
    // word to the AuthSession: requests go out signed in.
    void holdSession(const QString& accessToken, const QString& tenantId = QStringLiteral("tenant-1"))
    {
        sessions.begin(SessionTokens{tenantId, accessToken, std::nullopt});
    }
};

// A window with the route stack and message-bar host set up as the application does, and set as
// the process's roots for the window's life.
class TestWindow {
public:
    explicit TestWindow(QSize size = {1280, 800});
    ~TestWindow();

    QWidget& window() { return m_window; }
    Navigator& navigator() { return *m_navigator; }
    MessageBarHost& messages() { return *m_messages; }
    // The route on top.
    QWidget* current() const;
    void resize(QSize size);
    // Renders the window as it stands into a PNG under the build tree's screenshots folder; a
    // picture that cannot be saved fails the running test.
    QString saveScreenshot(const QString& name);

private:
    QWidget m_window;
    QStackedWidget* m_stack;
    Navigator* m_navigator;
    MessageBarHost* m_messages;
};

// Renders widget (a pop-up of its own, say) into a PNG beside the windows' screenshots.
QString saveScreenshotOf(QWidget* widget, const QString& name);

// Drops every queued dialog answer, and fails the running test (unless it failed already) when
// one was left unused: a test whose dialog never opened must not pass on what it asserted after.
void clearDialogAnswers();

}  // namespace trovel::test
