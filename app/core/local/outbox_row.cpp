/*
 * Builds and edits outbox rows as JSON in memory; nothing here touches a store, so a change lasts
 * only if the caller saves the row.
 */
#include "core/local/outbox_row.h"

#include "core/local/local_database.h"

namespace trovel {

Json makeOutboxRow(const QString& clientTransactionId, const QString& payloadJson, const QString& createdAt)
{
    Json row = Json::object();
    row["client_transaction_id"] = toStd(clientTransactionId);
    row["payload_json"] = toStd(payloadJson);
    row["status"] = LocalDatabase::statusPending;
    row["created_at"] = toStd(createdAt);
    return row;
}

QString outboxRowStatus(const Json& row)
{
    // at() throws when the row has no status, and get() when the status is not text.
    return fromStd(row.at("status").get<std::string>());
}

void markOutboxRowSynced(Json& row, const std::optional<QString>& invoiceNumber)
{
    row["status"] = LocalDatabase::statusSynced;
    // Without a number the key is still written, holding null.
    row["server_invoice_number"] = invoiceNumber ? Json(toStd(*invoiceNumber)) : Json();
}

void markOutboxRowFailed(Json& row, const QString& error)
{
    row["status"] = LocalDatabase::statusFailed;
    row["last_error"] = toStd(error);
}

bool retryOutboxRow(Json& row)
{
    // A PENDING or SYNCED row returns before anything is written, so a sale already taken is not
    // queued again.
    if (outboxRowStatus(row) != QLatin1String(LocalDatabase::statusFailed))
        return false;
    row["status"] = LocalDatabase::statusPending;
    row["last_error"] = nullptr;
    return true;
}

}  // namespace trovel
