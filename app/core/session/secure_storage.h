#pragma once

#include "core/async/in_turn.h"
#include "core/session/key_value_store.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace trovel {

// The shop's tokens, tenant id and device id in the secure store: where a session is kept across
// a restart. The session itself is held in memory (SessionHolder); the tokens are written here
// at each sign-in and refresh and read back only to restore it at start.
class SecureStorage {
public:
    static constexpr auto accessTokenKey = "access_token";
    static constexpr auto refreshTokenKey = "refresh_token";
    static constexpr auto tenantIdKey = "tenant_id";
    static constexpr auto deviceUuidKey = "device_uuid";

    explicit SecureStorage(KeyValueStore& store) : m_store(store) {}

    QCoro::Task<std::optional<QString>> getRefreshToken();
    QCoro::Task<std::optional<QString>> getTenantId();
    // Writes access token, refresh token and tenant id in that order, each finished before the next.
    // Saves and clears run in the order they were asked for, one after the other, so the tokens
    // stored are those of the last of them, never a mix of two sessions.
    QCoro::Task<> saveTokens(QString accessToken, QString refreshToken, QString tenantId);
    // Deletes access token, refresh token and tenant id; the device id stays.
    QCoro::Task<> clearTokens();
    // This installation's id, a lower-case UUID v4, made and stored on first use.
    QCoro::Task<QString> getOrCreateDeviceUuid();

private:
    KeyValueStore& m_store;
    InTurn m_tokenWrites;
};

}  // namespace trovel
