/*
 * Reads one account line from JSON, with document id and description going through the optional
 * readers and the rest through the required ones.
 */
#include "shared/customers/ledger_entry.h"

#include "core/json/json_read.h"

namespace trovel {

LedgerEntry LedgerEntry::fromJson(const Json& object)
{
    LedgerEntry entry;
    entry.id = requireString(object, "id");
    entry.entryDate = requireDateTime(object, "entry_date");
    entry.documentType = requireString(object, "document_type");
    entry.documentId = optionalString(object, "document_id").value_or(QString());
    entry.debit = requireDecimal(object, "debit");
    entry.credit = requireDecimal(object, "credit");
    // No default here, unlike the document id above.
    entry.description = optionalString(object, "description");
    return entry;
}

}  // namespace trovel
