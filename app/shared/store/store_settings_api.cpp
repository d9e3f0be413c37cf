/*
 * Reads and replaces the shop's settings through the shared client. Each kind has a single path,
 * fetched with GET and replaced with PUT. An update parses the PUT reply with the same fromJson()
 * as a read, so the caller gets the server's answer, not an echo of its argument.
 */
#include "shared/store/store_settings_api.h"

#include "core/api/api_client.h"

namespace trovel {

namespace {

const QString storeProfilePath = QStringLiteral("/api/v1/settings/store-profile");
const QString notificationPrefsPath = QStringLiteral("/api/v1/settings/notification-prefs");

}  // namespace

QCoro::Task<StoreProfile> StoreSettingsApi::getStoreProfile()
{
    co_return StoreProfile::fromJson(co_await m_api.getAuthed(storeProfilePath));
}

QCoro::Task<StoreProfile> StoreSettingsApi::updateStoreProfile(StoreProfile profile)
{
    co_return StoreProfile::fromJson(co_await m_api.putAuthed(storeProfilePath, profile.toJson()));
}

QCoro::Task<NotificationPrefs> StoreSettingsApi::getNotificationPrefs()
{
    co_return NotificationPrefs::fromJson(co_await m_api.getAuthed(notificationPrefsPath));
}

QCoro::Task<NotificationPrefs> StoreSettingsApi::updateNotificationPrefs(NotificationPrefs prefs)
{
    co_return NotificationPrefs::fromJson(co_await m_api.putAuthed(notificationPrefsPath, prefs.toJson()));
}

}  // namespace trovel
