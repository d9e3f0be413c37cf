#include "core/session/platform_secure_key_value_store.h"

#include <QCoro/QCoroFuture>

namespace trovel {

QCoro::Task<std::optional<QString>> PlatformSecureKeyValueStore::read(QString key)
{
    co_return co_await m_platform.read(key);
}

QCoro::Task<> PlatformSecureKeyValueStore::write(QString key, QString value)
{
    co_await m_platform.write(key, value);
}

QCoro::Task<> PlatformSecureKeyValueStore::remove(QString key)
{
    co_await m_platform.remove(key);
}

}  // namespace trovel
