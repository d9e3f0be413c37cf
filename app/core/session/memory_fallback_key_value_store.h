#pragma once

#include "core/session/key_value_store.h"

#include <QMap>

#include <memory>

namespace trovel {

// The platform's secure store with a way out: once a call of it fails (the store is locked, has
// no collection, or gives no answer in time), the store lives in memory for the rest of the
// process, with a warning, so that sign-in and selling go on; the session then ends with the
// program. What the platform store gave or took before is remembered, so nothing known is lost.
class MemoryFallbackKeyValueStore : public KeyValueStore {
public:
    explicit MemoryFallbackKeyValueStore(std::unique_ptr<KeyValueStore> platform);

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

    bool inMemory() const { return m_failed; }

private:
    void fallBack(const std::exception& failure);
    void remember(const QString& key, const std::optional<QString>& value);

    std::unique_ptr<KeyValueStore> m_platform;
    bool m_failed = false;
    QMap<QString, QString> m_remembered;
};

}  // namespace trovel
