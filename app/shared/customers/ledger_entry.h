#pragma once

#include "core/decimal.h"
#include "core/json/json.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace trovel {

// One line of a customer's account.
struct LedgerEntry {
    QString id;
    QDateTime entryDate;
    QString documentType;  // such as INVOICE or RECEIPT
    QString documentId;    // empty when the server sends none
    Decimal debit;
    Decimal credit;
    std::optional<QString> description;

    static LedgerEntry fromJson(const Json& object);

    bool operator==(const LedgerEntry&) const = default;
};

}  // namespace trovel
