/*
 * Reads one account line from JSON, where only the description is optional: debit and credit are
 * both required, so a line that moves one side must still send the other.
 */
#include "shared/suppliers/supplier_ledger_entry.h"

#include "core/json/json_read.h"

namespace trovel {

SupplierLedgerEntry SupplierLedgerEntry::fromJson(const Json& object)
{
    SupplierLedgerEntry entry;
    entry.id = requireString(object, "id");
    entry.entryDate = requireDateTime(object, "entry_date");
    entry.documentType = requireString(object, "document_type");
    entry.debit = requireDecimal(object, "debit");
    entry.credit = requireDecimal(object, "credit");
    entry.description = optionalString(object, "description");
    return entry;
}

}  // namespace trovel
