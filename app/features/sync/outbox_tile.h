#pragma once

#include "core/json/json.h"

#include <QString>

#include <functional>

class QWidget;

namespace trovel {

// An outbox row's tile: its status icon, the number of lines and the status with the amount
// tendered beside them ("Priced when synced" for a sale priced afresh when it syncs), the time it
// was queued, the last error, a split's tenders and a credit override's reason; Retry on a failed
// row, the invoice number on a synced one.
QWidget* outboxEntryTile(const Json& row, QWidget* parent, const std::function<void(QString)>& onRetry);

}  // namespace trovel
