#pragma once

#include "core/decimal.h"
#include "core/json/json.h"
#include "core/json/read_error.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace trovel {

// Strict readers of reply objects. "require" throws ReadError when the key is absent, null or of
// another type; "optional" gives nothing for an absent or null key and throws for another type.
// Integers must be JSON integers: 3.0 is not an integer.

const Json& requireObject(const Json& object, std::string_view key);
// A copy of the object under the key, in the order received; absent or null gives none.
std::optional<Json> optionalObject(const Json& object, std::string_view key);
const Json& requireArray(const Json& object, std::string_view key);
// The list under the key; absent or null gives an empty list.
Json optionalArray(const Json& object, std::string_view key);

QString requireString(const Json& object, std::string_view key);
std::optional<QString> optionalString(const Json& object, std::string_view key);
// As optionalString, and the empty text gives nothing as well.
std::optional<QString> optionalNonEmptyString(const Json& object, std::string_view key);

std::int64_t requireInt(const Json& object, std::string_view key);
std::optional<std::int64_t> optionalInt(const Json& object, std::string_view key);

// Any JSON number, integer or fractional, as a double; text such as "3.5" is not a number.
double requireDouble(const Json& object, std::string_view key);
std::optional<double> optionalDouble(const Json& object, std::string_view key);

bool requireBool(const Json& object, std::string_view key);
std::optional<bool> optionalBool(const Json& object, std::string_view key);

// Decimal text (a JSON string) that must parse.
Decimal requireDecimal(const Json& object, std::string_view key);
std::optional<Decimal> optionalDecimal(const Json& object, std::string_view key);
// As optionalDecimal, and the empty text gives nothing as well.
std::optional<Decimal> optionalNonEmptyDecimal(const Json& object, std::string_view key);

// RFC 3339 date-time text ("2025-03-01T10:15:00Z", offsets and fractions allowed), held as parsed:
// UTC when the text names a zone, local time when it has none. formatDateTime shows it locally.
QDateTime requireDateTime(const Json& object, std::string_view key);
std::optional<QDateTime> optionalDateTime(const Json& object, std::string_view key);
// The same texts held in the zone they state, so their own date and time read as written:
// "2025-06-01T00:00:00Z" is 01 Jun 2025 wherever the program runs. Local time when none is stated.
QDateTime requireDateTimeAsStated(const Json& object, std::string_view key);
std::optional<QDateTime> optionalDateTimeAsStated(const Json& object, std::string_view key);

// A calendar date: "yyyy-MM-dd" text, or a date-time as above whose own date is taken, unshifted.
QDate requireDate(const Json& object, std::string_view key);
std::optional<QDate> optionalDate(const Json& object, std::string_view key);

// A list of texts; absent or null gives an empty list; an element that is not text throws.
QStringList optionalStringList(const Json& object, std::string_view key);

// Checks the value is text or null (or absent) without keeping it.
void checkStringOrNull(const Json& object, std::string_view key);

// The value itself, required to be an object; `what` names it in the error.
const Json& asObject(const Json& value, std::string_view what);

// The list under the key read element by element with Record::fromJson; each element must be
// an object. requireRecordList needs the list; optionalRecordList reads absent or null as empty.
template <class Record>
std::vector<Record> requireRecordList(const Json& object, std::string_view key)
{
    std::vector<Record> records;
    for (const Json& item : requireArray(object, key))
        records.push_back(Record::fromJson(asObject(item, key)));
    return records;
}

template <class Record>
std::vector<Record> optionalRecordList(const Json& object, std::string_view key)
{
    std::vector<Record> records;
    for (const Json& item : optionalArray(object, key))
        records.push_back(Record::fromJson(asObject(item, key)));
    return records;
}

}  // namespace trovel
