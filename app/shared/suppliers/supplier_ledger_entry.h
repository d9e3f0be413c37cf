#pragma once

#include "core/decimal.h"
#include "core/json/json.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace trovel {

// One line of a supplier's account: a credit raises what the shop owes, a debit lowers it.
struct SupplierLedgerEntry {
    QString id;
    QDateTime entryDate;  // as parsed: UTC when the text names a zone
    QString documentType;
    Decimal debit;
    Decimal credit;
    std::optional<QString> description;

    static SupplierLedgerEntry fromJson(const Json& object);
};

}  // namespace trovel
