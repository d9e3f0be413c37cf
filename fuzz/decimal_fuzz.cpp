// Exact decimals from wire text: whatever reads, its written forms read back to the same value.
#include "fuzz_input.h"

#include "core/decimal.h"
#include "core/json/json_read.h"

#include <string_view>

using trovel::Decimal;
using trovel::fuzz::expect;

namespace {

void checkWrittenForms(const Decimal& value)
{
    const std::optional<Decimal> plain = Decimal::parse(value.toPlainString());
    expect(plain.has_value(), "the plain form reads");
    expect(*plain == value, "the plain form reads back to the same value");
    // Equality alone would let 1.5 and 1.50 pass as one value; comparing the texts catches a form
    // that changes when written a second time.
    expect(plain->toPlainString() == value.toPlainString(), "the plain form is one text per value");

    for (const int decimals : {0, 2, 3}) {
        // For 2.345 at two decimals, the text from toFixed must read back equal to rounded(2), so
        // both have to settle the tie the same way.
        const std::optional<Decimal> fixed = Decimal::parse(value.toFixed(decimals));
        expect(fixed.has_value(), "the fixed form reads");
        expect(*fixed == value.rounded(decimals), "the fixed form reads back to the rounded value");
    }
    expect(value.negated().negated() == value, "negating twice gives the value");
    // No tolerance is allowed, because the sum must not lose digits that the subtraction then
    // needs.
    expect((value + value) - value == value, "adding then taking away gives the value");
    expect(value * Decimal(1) == value, "one times the value is the value");
    // For -3 the size is 3, so the value is less; for 3 and for zero the two are equal.
    expect((value <=> value.abs()) != std::strong_ordering::greater, "the value is at most its size");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Text that does not parse is no failure; only values that were read are checked.
    if (const std::optional<Decimal> value = Decimal::parse(text))
        checkWrittenForms(*value);
    // The same text as a reply's decimal value, through the client's JSON reader.
    trovel::Json reply = trovel::Json::object();
    reply["amount"] = std::string(text);
    // A value that the JSON reader yields is held to the same checks as one parsed directly.
    trovel::fuzz::readOrReject([&reply] {
        if (const std::optional<Decimal> value = trovel::optionalDecimal(reply, "amount"))
            checkWrittenForms(*value);
    });
    return 0;
}
