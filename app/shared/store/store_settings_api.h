#pragma once

#include "shared/store/notification_prefs.h"
#include "shared/store/store_profile.h"

#include <QCoro/QCoroTask>

namespace trovel {

class ApiClient;

// The store profile and the notification switches, read whole and replaced whole. Made per use
// around the shared client; it keeps nothing and catches nothing.
class StoreSettingsApi {
public:
    explicit StoreSettingsApi(ApiClient& api) : m_api(api) {}

    QCoro::Task<StoreProfile> getStoreProfile();
    // The profile as the server stored it.
    QCoro::Task<StoreProfile> updateStoreProfile(StoreProfile profile);
    QCoro::Task<NotificationPrefs> getNotificationPrefs();
    QCoro::Task<NotificationPrefs> updateNotificationPrefs(NotificationPrefs prefs);

private:
    ApiClient& m_api;
};

}  // namespace trovel
