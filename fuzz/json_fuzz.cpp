// The reply decoding and the strict JSON reader: every reading of every key of every object.
#include "fuzz_input.h"

#include "core/api/api_error.h"
#include "core/api/reply_decoding.h"
#include "core/json/json_read.h"
#include "core/json/pretty_json.h"

#include <array>
#include <string>
#include <vector>

using namespace trovel;
using trovel::fuzz::expect;
using trovel::fuzz::readOrReject;

namespace {

// A first byte below the table's size picks how the reply is labelled and the rest is its body;
// any other input is a body labelled as JSON, so real replies serve as inputs as they are.
const std::array<QByteArray, 6> contentTypes = {
    QByteArrayLiteral("application/json"),
    QByteArrayLiteral("application/json; charset=utf-8"),
    QByteArrayLiteral("application/json; charset=\"UTF-16\""),
    QByteArrayLiteral("application/json; charset=iso-8859-1"),
    QByteArrayLiteral("text/plain"),
    QByteArrayLiteral("application/json; charset=no-such-charset"),
};

// The cap counts the five fixed keys in readObject too, so at most 19 of an object's own keys are
// tried.
constexpr int kMostKeys = 24;

// Wraps the readers one by one, so a ReadError from one does not keep the next from running. Their
// results are dropped, save for the decimal, which must survive a trip through its text.
void readEveryWay(const Json& object, const std::string& key)
{
    readOrReject([&] { requireObject(object, key); });
    readOrReject([&] { optionalObject(object, key); });
    readOrReject([&] { requireArray(object, key); });
    readOrReject([&] { optionalArray(object, key); });
    readOrReject([&] { requireString(object, key); });
    readOrReject([&] { optionalNonEmptyString(object, key); });
    readOrReject([&] { requireInt(object, key); });
    readOrReject([&] { optionalInt(object, key); });
    readOrReject([&] { requireDouble(object, key); });
    readOrReject([&] { optionalDouble(object, key); });
    readOrReject([&] { requireBool(object, key); });
    readOrReject([&] { optionalBool(object, key); });
    readOrReject([&] {
        const Decimal value = requireDecimal(object, key);
        expect(Decimal::parse(value.toPlainString()) == value, "a read decimal writes and reads back");
    });
    readOrReject([&] { optionalNonEmptyDecimal(object, key); });
    readOrReject([&] { requireDateTime(object, key); });
    readOrReject([&] { optionalDateTime(object, key); });
    readOrReject([&] { requireDate(object, key); });
    readOrReject([&] { optionalDate(object, key); });
    readOrReject([&] { optionalStringList(object, key); });
    readOrReject([&] { checkStringOrNull(object, key); });
    // asObject takes the value itself, so the key has to be found first: end() must not be
    // dereferenced.
    if (const auto found = object.find(key); found != object.end())
        readOrReject([&] { asObject(*found, key); });
}

void readObject(const Json& object)
{
    // Tried on objects that lack them too, so the readers meet missing keys even for {}.
    std::vector<std::string> keys{"", "id", "data", "items", "error"};
    for (auto entry = object.begin(); entry != object.end() && int(keys.size()) < kMostKeys; ++entry)
        keys.push_back(entry.key());
    for (const std::string& key : keys)
        readEveryWay(object, key);

    // Not wrapped in readOrReject: an object of any shape must give an error here, and a ReadError
    // would escape as a finding.
    const ApiError error = ApiError::fromJson(object, 400);
    expect(!error.toString().isEmpty(), "an error envelope gives an error text");
    prettyJson(object);
    // With exceptions off, text that does not parse gives a discarded value, which equals no
    // object, so the check below reports it.
    const Json reread = Json::parse(toJsonBytes(object).toStdString(), nullptr, /*allow_exceptions=*/false);
    expect(reread == object, "a reply written as JSON reads back the same");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Six labels make bytes 0 to 5 selectors: a first byte of 2 picks the UTF-16 label and the
    // body starts at the second byte. A reply starting with { has 123 there and is kept whole. The
    // size is tested first because an empty input has no data[0].
    const bool labelled = size > 0 && data[0] < contentTypes.size();
    const QByteArray& contentType = contentTypes[labelled ? data[0] : 0];
    const std::size_t skip = labelled ? 1 : 0;
    const QByteArray body(reinterpret_cast<const char*>(data + skip), static_cast<qsizetype>(size - skip));
    const Json reply = decodeReplyBody(body, contentType);
    expect(reply.is_object(), "a decoded reply is an object");
    // The reply has to be an object even when the body is not, so an empty one says nothing about
    // the body.
    if (!reply.empty())
        expect(isWholeJson(body, contentType), "a reply that decodes to an object is whole JSON");
    fuzz::forEachObject(reply, readObject);
    return 0;
}
