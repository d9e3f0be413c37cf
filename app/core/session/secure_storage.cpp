/*
 * Stores the tokens, tenant id and device id under fixed keys of a key-value store. Reads go
 * straight to the store, while saves and clears queue in m_tokenWrites, so a caller awaits its
 * save before reading back what it wrote. A failure of the store reaches whoever awaits the task.
 */
#include "core/session/secure_storage.h"

#include <QUuid>

namespace trovel {

QCoro::Task<std::optional<QString>> SecureStorage::getRefreshToken()
{
    return m_store.read(QString::fromLatin1(refreshTokenKey));
}

QCoro::Task<std::optional<QString>> SecureStorage::getTenantId()
{
    return m_store.read(QString::fromLatin1(tenantIdKey));
}

QCoro::Task<> SecureStorage::saveTokens(QString accessToken, QString refreshToken, QString tenantId)
{
    return m_tokenWrites.run([this, accessToken, refreshToken, tenantId]() -> QCoro::Task<> {
        co_await m_store.write(QString::fromLatin1(accessTokenKey), accessToken);
        co_await m_store.write(QString::fromLatin1(refreshTokenKey), refreshToken);
        co_await m_store.write(QString::fromLatin1(tenantIdKey), tenantId);
    });
}

QCoro::Task<> SecureStorage::clearTokens()
{
    return m_tokenWrites.run([this]() -> QCoro::Task<> {
        co_await m_store.remove(QString::fromLatin1(accessTokenKey));
        co_await m_store.remove(QString::fromLatin1(refreshTokenKey));
        co_await m_store.remove(QString::fromLatin1(tenantIdKey));
    });
}

QCoro::Task<QString> SecureStorage::getOrCreateDeviceUuid()
{
    const QString key = QString::fromLatin1(deviceUuidKey);
    if (auto stored = co_await m_store.read(key))
        co_return *stored;
    const QString created = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // The id is handed out only once it is stored: if this write throws, the caller gets the
    // exception and no id.
    co_await m_store.write(key, created);
    co_return created;
}

}  // namespace trovel
