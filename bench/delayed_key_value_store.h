#pragma once

#include "core/session/in_memory_key_value_store.h"
#include "core/session/key_value_store.h"

#include <QCoro/QCoroTimer>

#include <chrono>

namespace trovel::bench {

// A key-value store that answers each call after a delay, as the platform's secure store does (a
// few milliseconds a call, more while it is busy), so whatever reads it on the way of a request
// shows in the time.
class DelayedKeyValueStore : public KeyValueStore {
public:
    explicit DelayedKeyValueStore(std::chrono::milliseconds delay) : m_delay(delay) {}

    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        co_await QCoro::sleepFor(m_delay);
        co_return co_await m_values.read(std::move(key));
    }
    QCoro::Task<> write(QString key, QString value) override
    {
        co_await QCoro::sleepFor(m_delay);
        co_await m_values.write(std::move(key), std::move(value));
    }
    QCoro::Task<> remove(QString key) override
    {
        co_await QCoro::sleepFor(m_delay);
        co_await m_values.remove(std::move(key));
    }

    // The values, set and read at once.
    InMemoryKeyValueStore& values() { return m_values; }

private:
    std::chrono::milliseconds m_delay;
    InMemoryKeyValueStore m_values;
};

}  // namespace trovel::bench
