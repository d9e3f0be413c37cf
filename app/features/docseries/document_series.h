#pragma once

#include "core/json/json.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace trovel {

// One numbering series of a financial year; the server issues its numbers.
struct DocumentSeries {
    QString id;
    QString financialYearId;
    QString documentType;
    QString prefix;  // such as INV-2627-
    std::int64_t nextNumber = 0;  // the number the next document takes
    std::int64_t padding = 0;     // the digits the number is zero-padded to
    bool active = false;

    // The document types a series may number, in the order offered.
    static const QStringList documentTypes;

    // "00042" for 42 with padding 5; a number longer than the padding is never cut.
    QString paddedNextNumber() const;

    static DocumentSeries fromJson(const Json& object);

    bool operator==(const DocumentSeries&) const = default;
};

}  // namespace trovel
