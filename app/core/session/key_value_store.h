#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace trovel {

// A text key-value store with asynchronous operations. The platform's secure per-user store
// implements it; tests use InMemoryKeyValueStore. Failures of the store reach the caller.
class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<> write(QString key, QString value) = 0;
    virtual QCoro::Task<> remove(QString key) = 0;
};

}  // namespace trovel
