/*
 * Hands the parent to QObject, which deletes this object along with it.
 */
#include "core/local/outbox_events.h"

namespace trovel {

OutboxEvents::OutboxEvents(QObject* parent) : QObject(parent) {}

}  // namespace trovel
