/*
 * Keeps the values in a map and logs each write and remove before applying it; reads are not
 * logged.
 */
#include "core/session/in_memory_key_value_store.h"

namespace trovel {

QCoro::Task<std::optional<QString>> InMemoryKeyValueStore::read(QString key)
{
    const auto found = m_values.constFind(key);
    if (found == m_values.constEnd())
        co_return std::nullopt;
    co_return *found;
}

QCoro::Task<> InMemoryKeyValueStore::write(QString key, QString value)
{
    // The log holds the key but not the value: storing anything under k adds write:k.
    m_operations.append(QStringLiteral("write:") + key);
    m_values.insert(key, value);
    co_return;
}

QCoro::Task<> InMemoryKeyValueStore::remove(QString key)
{
    // Logged even when the key holds nothing.
    m_operations.append(QStringLiteral("delete:") + key);
    m_values.remove(key);
    co_return;
}

}  // namespace trovel
