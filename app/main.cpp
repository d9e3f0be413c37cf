// The application library's entry: the engine runs it once, on the UI thread, with its view.

#include "core/errors/error_hooks.h"
#include "core/local/local_database.h"
#include "core/local/sqlite_local_database.h"
#include "core/session/in_memory_key_value_store.h"
#include "core/session/key_value_store_view.h"
#include "core/session/memory_fallback_key_value_store.h"
#include "core/session/platform_secure_key_value_store.h"
#include "core/session/secure_storage.h"
#include "core/session/session_holder.h"
#include "core/theme/app_colors.h"
#include "core/ui/message_bar_host.h"
#include "root/default_api_base_url.h"
#include "root/local_store_opening.h"
#include "root/root_services.h"
#include "root/single_instance.h"
#include "root/startup_warmup.h"
#include "root/trovel_app.h"
#include "trovel/engine/app_entry.h"

#include <QDebug>
#include <QPointer>
#include <QWidget>

namespace trovel {

namespace {

// What the process keeps for its whole life, in the order it is made.
struct Process : QObject {
    using QObject::QObject;
    // The root goes first, while the stores it uses still stand.
    ~Process() override { delete app; }
    std::unique_ptr<QLockFile> instanceLock;  // freed last, after the store has closed
    std::unique_ptr<KeyValueStore> secureStore;
    std::unique_ptr<SecureStorage> secureStorage;
    SessionHolder sessions;  // the shop's session, which the local store reads too
    std::unique_ptr<LocalDatabase> localDatabase;
    QPointer<TrovelApp> app;
};

// Every store handed out shares the process's one, so all of them move to memory together
// when the platform store fails.
RootServices::SecureStoreFactory secureStoreFactory(KeyValueStore& shared)
{
    return [&shared]() -> std::unique_ptr<KeyValueStore> { return std::make_unique<KeyValueStoreView>(shared); };
}

}  // namespace

extern "C" Q_DECL_EXPORT void trovelAppMain(const AppEntryContext& context)
{
    installToolkitErrorHook();
    warmStartupCaches();
    InstanceLock lock = claimSingleInstance(defaultLocalDatabasePath() + QStringLiteral(".lock"));
    if (lock.heldByAnother) {
        endAsSecondInstance(context.view);
        return;
    }
    const PlatformPlugins platform = PlatformPlugins::find(context.findPlugin);

    auto* process = new Process(context.view);
    process->instanceLock = std::move(lock.file);
    if (platform.secureStorage) {
        process->secureStore = std::make_unique<MemoryFallbackKeyValueStore>(
            std::make_unique<PlatformSecureKeyValueStore>(*platform.secureStorage));
    } else {
        qWarning() << "Secure store: no plug-in registered; the session lasts until the program ends.";
        process->secureStore = std::make_unique<InMemoryKeyValueStore>();
    }
    process->secureStorage = std::make_unique<SecureStorage>(*process->secureStore);
    LocalStoreOpening store = openLocalStore(defaultLocalDatabasePath(), process->sessions);
    if (!store.refusal.isEmpty()) {
        showLocalStoreRefusal(context.view, store.refusal);
        return;
    }
    process->localDatabase = std::move(store.store);

    process->app = new TrovelApp(defaultApiBaseUrl(), process->sessions, *process->secureStorage,
                                 *process->localDatabase, secureStoreFactory(*process->secureStore), platform,
                                 context.view);
    if (!store.notice.isEmpty()) {
        MessageBar notice;
        notice.text = store.notice;
        notice.background = AppColors::pending;
        notice.duration = std::chrono::seconds(12);
        showMessageBar(std::move(notice));
    }
}

}  // namespace trovel
