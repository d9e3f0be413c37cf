#pragma once

#include "core/json/json.h"

#include <QString>

#include <optional>

namespace trovel {

// The outbox row and its status changes, shared by every LocalDatabase so each store's rows have
// the same keys in the same order.

Json makeOutboxRow(const QString& clientTransactionId, const QString& payloadJson, const QString& createdAt);
QString outboxRowStatus(const Json& row);
void markOutboxRowSynced(Json& row, const std::optional<QString>& invoiceNumber);
void markOutboxRowFailed(Json& row, const QString& error);
// Puts a FAILED row back to PENDING with "last_error" null; false (row unchanged) for any other.
bool retryOutboxRow(Json& row);

}  // namespace trovel
