#pragma once

#include "core/session/key_value_store.h"

namespace trovel {

// Another handle on a store that someone else owns, for services that each want a store of their
// own while all of them share one underlying store.
class KeyValueStoreView : public KeyValueStore {
public:
    explicit KeyValueStoreView(KeyValueStore& store) : m_store(store) {}

    QCoro::Task<std::optional<QString>> read(QString key) override { return m_store.read(std::move(key)); }
    QCoro::Task<> write(QString key, QString value) override { return m_store.write(std::move(key), std::move(value)); }
    QCoro::Task<> remove(QString key) override { return m_store.remove(std::move(key)); }

private:
    KeyValueStore& m_store;
};

}  // namespace trovel
