/*
 * Keeps the location types in one table, from which both the list of codes and the label lookup
 * are read, so a type added there appears in both.
 */
#include "features/products/location_type.h"

namespace trovel {

namespace {

struct LocationType {
    const char* code;
    const char* label;
};

constexpr LocationType locationTypes[] = {
    {"SHOP", "Shop Counter"},  {"GODOWN", "Godown / Warehouse"}, {"TRANSIT", "Transit"},
    {"QUARANTINE", "Quarantine"}, {"RETURN", "Returns Area"},
};

}  // namespace

const QStringList& locationTypeCodes()
{
    static const QStringList codes = [] {
        QStringList list;
        for (const LocationType& type : locationTypes)
            list.append(QString::fromLatin1(type.code));
        return list;
    }();
    return codes;
}

QString locationTypeLabel(const QString& code)
{
    // The match is exact and case-sensitive: "SHOP" gives "Shop Counter", but "shop" comes back
    // unchanged.
    for (const LocationType& type : locationTypes) {
        if (code == QLatin1String(type.code))
            return QString::fromLatin1(type.label);
    }
    return code;
}

}  // namespace trovel
