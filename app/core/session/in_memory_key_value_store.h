#pragma once

#include "core/session/key_value_store.h"

#include <QMap>
#include <QStringList>

namespace trovel {

// A KeyValueStore in process memory, for tests and tools. It records the order of writes and
// deletes, so tests can check the sequence a caller used.
class InMemoryKeyValueStore : public KeyValueStore {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

    const QMap<QString, QString>& values() const { return m_values; }
    bool contains(const QString& key) const { return m_values.contains(key); }
    void set(const QString& key, const QString& value) { m_values.insert(key, value); }
    // "write:<key>" and "delete:<key>" in the order they happened.
    const QStringList& operations() const { return m_operations; }
    void clearOperations() { m_operations.clear(); }

private:
    QMap<QString, QString> m_values;
    QStringList m_operations;
};

}  // namespace trovel
