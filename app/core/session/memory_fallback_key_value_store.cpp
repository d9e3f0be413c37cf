/*
 * Passes calls to the platform store and mirrors their results in a map, until one
 * SecureStorageError switches it to the map for good. The call that meets the failure is itself
 * completed from the map, so its caller sees no error. Exceptions of other types still reach the
 * caller and do not switch the store.
 */
#include "core/session/memory_fallback_key_value_store.h"

#include "core/platform/secure_storage_platform.h"

#include <QDebug>

namespace trovel {

MemoryFallbackKeyValueStore::MemoryFallbackKeyValueStore(std::unique_ptr<KeyValueStore> platform)
    : m_platform(std::move(platform))
{
}

QCoro::Task<std::optional<QString>> MemoryFallbackKeyValueStore::read(QString key)
{
    if (!m_failed) {
        try {
            std::optional<QString> value = co_await m_platform->read(key);
            remember(key, value);
            co_return value;
        } catch (const SecureStorageError& failure) {
            fallBack(failure);
        }
    }
    // Reached when the platform store failed now or earlier. A key that was not read or written
    // before the failure answers none, whatever the platform store holds for it.
    const auto found = m_remembered.constFind(key);
    co_return found == m_remembered.constEnd() ? std::nullopt : std::optional<QString>(*found);
}

QCoro::Task<> MemoryFallbackKeyValueStore::write(QString key, QString value)
{
    if (!m_failed) {
        try {
            co_await m_platform->write(key, value);
        } catch (const SecureStorageError& failure) {
            fallBack(failure);
        }
    }
    // Comes after the wait, so a write that ends in another kind of exception leaves the map as it
    // was.
    remember(key, value);
}

QCoro::Task<> MemoryFallbackKeyValueStore::remove(QString key)
{
    if (!m_failed) {
        try {
            co_await m_platform->remove(key);
        } catch (const SecureStorageError& failure) {
            fallBack(failure);
        }
    }
    remember(key, std::nullopt);
}

void MemoryFallbackKeyValueStore::fallBack(const std::exception& failure)
{
    // Several calls can be waiting on the platform store when it fails; only the first to arrive
    // here logs the warning.
    if (m_failed)
        return;
    m_failed = true;
    qWarning().noquote() << "Secure store:" << failure.what() << "- the session lasts until the program ends.";
}

void MemoryFallbackKeyValueStore::remember(const QString& key, const std::optional<QString>& value)
{
    if (value)
        m_remembered.insert(key, *value);
    else
        m_remembered.remove(key);
}

}  // namespace trovel
