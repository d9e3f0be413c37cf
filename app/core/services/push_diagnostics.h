#pragma once

#include <QObject>
#include <QString>

#include <optional>

namespace trovel {

// Process-wide holder of the last push-notification set-up failure. Windows has no push set-up,
// so nothing reports to it today; the session gate still listens.
class PushDiagnostics : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    const std::optional<QString>& lastError() const { return m_lastError; }
    // lastError becomes "<context>: <error>".
    void report(const QString& context, const QString& error);
    // lastError becomes none; notifies when it held a message.
    void clear();

Q_SIGNALS:
    void lastErrorChanged();

private:
    std::optional<QString> m_lastError;
};

}  // namespace trovel
