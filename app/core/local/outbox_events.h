#pragma once

#include <QObject>

namespace trovel {

// Tells listeners that the outbox may have changed: a sale was queued or a sync run ended. The
// pending count shown in the shell and at the counter re-reads the store on it.
class OutboxEvents : public QObject {
    Q_OBJECT
public:
    explicit OutboxEvents(QObject* parent = nullptr);

    void notifyChanged() { Q_EMIT changed(); }

Q_SIGNALS:
    void changed();
};

}  // namespace trovel
