/*
 * Turns values of a parsed reply into Qt and C++ types, or throws a ReadError that names the key.
 * A reader of a plain value works in two steps: the key is looked up by find or require, then an
 * "as" function checks the JSON type and converts. The optional readers hand that same "as"
 * function to optionalOf, so both forms accept the same values and differ only on an absent or
 * null key. Nothing is kept between calls except the compiled patterns, so the order of calls is
 * free. Readers that return a reference point into the object they were given, which must outlive
 * the result.
 */
#include "core/json/json_read.h"

#include <QRegularExpression>

#include <limits>

namespace trovel {

namespace {

// Being noreturn, it can end a function that returns a value, as in asDateTime and asDate, with no
// return statement after it.
[[noreturn]] void fail(std::string_view key, std::string_view problem)
{
    throw ReadError("Reply key \"" + std::string(key) + "\" " + std::string(problem));
}

// The value under the key, or null when it is absent or JSON null.
const Json* find(const Json& object, std::string_view key)
{
    // Checked before the lookup, so even an optional key throws when its parent is a list, a text
    // or null.
    if (!object.is_object())
        fail(key, "is read from a value that is not an object");
    const auto found = object.find(key);
    if (found == object.end() || found->is_null())
        return nullptr;
    // Points into the object itself, so it holds only while that object lives and is not changed.
    return &*found;
}

// Absent and null fail alike with "is missing", because find has already merged the two cases.
const Json& require(const Json& object, std::string_view key)
{
    const Json* value = find(object, key);
    if (value == nullptr)
        fail(key, "is missing");
    return *value;
}

QString asString(const Json& value, std::string_view key)
{
    if (!value.is_string())
        fail(key, "is not text");
    return fromStd(value.get_ref<const std::string&>());
}

std::int64_t asInt(const Json& value, std::string_view key)
{
    // The parser stores non-negative integers as unsigned, and a plain get as int64 would wrap the
    // large ones to negatives. 9223372036854775807 passes; 9223372036854775808 throws.
    if (value.is_number_unsigned()) {
        const auto unsignedValue = value.get<std::uint64_t>();
        if (unsignedValue > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            fail(key, "is not an integer in range");
        return static_cast<std::int64_t>(unsignedValue);
    }
    // What remains is a signed integer, such as -5, or a value to refuse, such as 3.0 or "3".
    if (!value.is_number_integer())
        fail(key, "is not an integer");
    return value.get<std::int64_t>();
}

double asDouble(const Json& value, std::string_view key)
{
    if (!value.is_number())
        fail(key, "is not a number");
    // An integer beyond 2^53 may be rounded here to the nearest double; asInt keeps such values
    // exact.
    return value.get<double>();
}

bool asBool(const Json& value, std::string_view key)
{
    if (!value.is_boolean())
        fail(key, "is not true or false");
    return value.get<bool>();
}

Decimal asDecimal(const Json& value, std::string_view key)
{
    // A JSON number such as 12.5 is refused too: the parser has already made it a binary double,
    // which cannot hold every decimal fraction exactly.
    if (!value.is_string())
        fail(key, "is not a decimal");
    const std::optional<Decimal> decimal = Decimal::parse(value.get_ref<const std::string&>());
    if (!decimal)
        fail(key, "is not a decimal");
    return *decimal;
}

// RFC 3339 (a "T" or "t" between date and time, seconds, optional fraction) with its zone, or the
// same without a zone for local time. Qt alone would also take a bare date, a blank for "T" or
// minutes without seconds. Held in the zone the text states, local time when it states none.
std::optional<QDateTime> parseStatedDateTime(const QString& text)
{
    // Compiled once and shared by later calls. Ignoring case matters only for the letters "T" and
    // "Z".
    static const QRegularExpression shape(QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}"
                                                         "(\\.[0-9]{1,9})?(Z|[+-][0-9]{2}:[0-9]{2})?$"),
                                          QRegularExpression::CaseInsensitiveOption);
    if (!shape.match(text).hasMatch())
        return std::nullopt;
    // The pattern checks digits, not the calendar: "2025-02-30T10:00:00Z" matches it and is turned
    // away as invalid here. Up to nine fraction digits are accepted, but QDateTime holds no more
    // than milliseconds.
    const QDateTime dateTime = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!dateTime.isValid())
        return std::nullopt;
    return dateTime;
}

std::optional<QDateTime> parseDateTime(const QString& text)
{
    const std::optional<QDateTime> dateTime = parseStatedDateTime(text);
    // An instant in UTC when the text names its zone; the screens show it in local time.
    if (!dateTime || dateTime->timeSpec() == Qt::LocalTime)
        return dateTime;
    // "2025-03-01T10:15:00+05:30" becomes 04:45 UTC on the same day.
    return dateTime->toUTC();
}

QDateTime asDateTime(const Json& value, std::string_view key)
{
    if (value.is_string())
        if (const std::optional<QDateTime> dateTime = parseDateTime(fromStd(value.get_ref<const std::string&>())))
            return *dateTime;
    fail(key, "is not a date-time");
}

// Differs from asDateTime only in leaving out the move to UTC, which can change the calendar day:
// "2025-06-01T00:00:00+05:30" stays 1 June here and is 31 May 18:30 there.
QDateTime asStatedDateTime(const Json& value, std::string_view key)
{
    if (value.is_string())
        if (const std::optional<QDateTime> dateTime =
                parseStatedDateTime(fromStd(value.get_ref<const std::string&>())))
            return *dateTime;
    fail(key, "is not a date-time");
}

// A calendar date as written: the text's own year, month and day, whether it comes alone or
// leads a date-time, never moved by a zone.
QDate asDate(const Json& value, std::string_view key)
{
    static const QRegularExpression shape(QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2}$"));
    if (value.is_string()) {
        const QString text = fromStd(value.get_ref<const std::string&>());
        // Ten characters can only be a bare date; text of any other length must pass as a full
        // date-time, so a date followed by stray text is refused.
        const bool wellFormed = text.size() == 10 ? shape.match(text).hasMatch() : parseDateTime(text).has_value();
        // The day comes from the text, not from the parsed instant: "2025-06-01T23:30:00-05:00"
        // gives 1 June although it is already 2 June in UTC. A bare "2025-02-30" fits the pattern
        // but gives an invalid date and so fails.
        const QDate date = wellFormed ? QDate::fromString(text.left(10), u"yyyy-MM-dd") : QDate();
        if (date.isValid())
            return date;
    }
    fail(key, "is not a date");
}

// True for "" alone. Absent, null, blanks or another type give false, which leaves the decision to
// the ordinary optional reader called next.
bool isEmptyText(const Json& object, std::string_view key)
{
    const Json* value = find(object, key);
    return value != nullptr && value->is_string() && value->get_ref<const std::string&>().empty();
}

// Reads an optional key with the reader of its required form.
template <class Read>
auto optionalOf(const Json& object, std::string_view key, Read read)
    -> std::optional<decltype(read(object, key))>
{
    // The return type is worked out from a call that is never run, so passing the parent object
    // there has no effect; the real call gets the value found here.
    const Json* value = find(object, key);
    if (value == nullptr)
        return std::nullopt;
    // An error from the reader passes through, so a value of the wrong type is not mistaken for an
    // absent one.
    return read(*value, key);
}

}  // namespace

const Json& requireObject(const Json& object, std::string_view key)
{
    const Json& value = require(object, key);
    // Null was already refused as missing, so this catches the other types, a list for example.
    if (!value.is_object())
        fail(key, "is not an object");
    return value;
}

std::optional<Json> optionalObject(const Json& object, std::string_view key)
{
    if (find(object, key) == nullptr)
        return std::nullopt;
    return requireObject(object, key);
}

const Json& requireArray(const Json& object, std::string_view key)
{
    const Json& value = require(object, key);
    if (!value.is_array())
        fail(key, "is not a list");
    return value;
}

Json optionalArray(const Json& object, std::string_view key)
{
    // The two branches meet in a Json value, so a list that is present is copied. The result stays
    // valid after the reply is gone, at the cost of that copy.
    return find(object, key) == nullptr ? Json::array() : requireArray(object, key);
}

QString requireString(const Json& object, std::string_view key)
{
    return asString(require(object, key), key);
}

std::optional<QString> optionalString(const Json& object, std::string_view key)
{
    return optionalOf(object, key, asString);
}

std::optional<QString> optionalNonEmptyString(const Json& object, std::string_view key)
{
    // Blanks are not trimmed: " " is returned as it stands.
    return isEmptyText(object, key) ? std::nullopt : optionalString(object, key);
}

std::int64_t requireInt(const Json& object, std::string_view key)
{
    return asInt(require(object, key), key);
}

std::optional<std::int64_t> optionalInt(const Json& object, std::string_view key)
{
    return optionalOf(object, key, asInt);
}

double requireDouble(const Json& object, std::string_view key)
{
    return asDouble(require(object, key), key);
}

std::optional<double> optionalDouble(const Json& object, std::string_view key)
{
    return optionalOf(object, key, asDouble);
}

bool requireBool(const Json& object, std::string_view key)
{
    return asBool(require(object, key), key);
}

std::optional<bool> optionalBool(const Json& object, std::string_view key)
{
    return optionalOf(object, key, asBool);
}

Decimal requireDecimal(const Json& object, std::string_view key)
{
    return asDecimal(require(object, key), key);
}

std::optional<Decimal> optionalDecimal(const Json& object, std::string_view key)
{
    return optionalOf(object, key, asDecimal);
}

std::optional<Decimal> optionalNonEmptyDecimal(const Json& object, std::string_view key)
{
    // The empty text is sorted out before the decimal parser sees it; any other text that does not
    // parse still throws.
    return isEmptyText(object, key) ? std::nullopt : optionalDecimal(object, key);
}

QDateTime requireDateTime(const Json& object, std::string_view key)
{
    return asDateTime(require(object, key), key);
}

std::optional<QDateTime> optionalDateTime(const Json& object, std::string_view key)
{
    return optionalOf(object, key, asDateTime);
}

QDateTime requireDateTimeAsStated(const Json& object, std::string_view key)
{
    return asStatedDateTime(require(object, key), key);
}

std::optional<QDateTime> optionalDateTimeAsStated(const Json& object, std::string_view key)
{
    return optionalOf(object, key, asStatedDateTime);
}

QDate requireDate(const Json& object, std::string_view key)
{
    return asDate(require(object, key), key);
}

std::optional<QDate> optionalDate(const Json& object, std::string_view key)
{
    return optionalOf(object, key, asDate);
}

QStringList optionalStringList(const Json& object, std::string_view key)
{
    QStringList texts;
    // The loop keeps the returned copy alive until it ends.
    for (const Json& item : optionalArray(object, key)) {
        // One bad element, null included, fails the whole list; none is skipped.
        if (!item.is_string())
            fail(key, "is not a list of texts");
        texts.append(fromStd(item.get_ref<const std::string&>()));
    }
    return texts;
}

void checkStringOrNull(const Json& object, std::string_view key)
{
    // Called for its throw alone; the text it reads is dropped.
    optionalString(object, key);
}

const Json& asObject(const Json& value, std::string_view what)
{
    // No key is looked up here. The record list readers pass the list's key as the name, so the
    // error tells which list is wrong but not which element.
    if (!value.is_object())
        throw ReadError("Reply value \"" + std::string(what) + "\" is not an object");
    return value;
}

}  // namespace trovel
