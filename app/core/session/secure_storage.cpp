#include "core/session/secure_storage.h"

#include <QUuid>

namespace trovel {

// The reads hand back the store's task rather than await it: the access token is read for every
// request, and a coroutine of its own would be one more frame to allocate.
QCoro::Task<std::optional<QString>> SecureStorage::getAccessToken()
{
    return m_store.read(QString::fromLatin1(accessTokenKey));
}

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
    co_await m_store.write(QString::fromLatin1(accessTokenKey), accessToken);
    co_await m_store.write(QString::fromLatin1(refreshTokenKey), refreshToken);
    co_await m_store.write(QString::fromLatin1(tenantIdKey), tenantId);
}

QCoro::Task<> SecureStorage::clearTokens()
{
    co_await m_store.remove(QString::fromLatin1(accessTokenKey));
    co_await m_store.remove(QString::fromLatin1(refreshTokenKey));
    co_await m_store.remove(QString::fromLatin1(tenantIdKey));
}

QCoro::Task<QString> SecureStorage::getOrCreateDeviceUuid()
{
    const QString key = QString::fromLatin1(deviceUuidKey);
    if (auto stored = co_await m_store.read(key))
        co_return *stored;
    const QString created = QUuid::createUuid().toString(QUuid::WithoutBraces);
    co_await m_store.write(key, created);
    co_return created;
}

}  // namespace trovel
