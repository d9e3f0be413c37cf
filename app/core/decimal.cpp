/*
 * Keeps exact decimals as an integer mantissa and a count of fraction digits. Parsing joins the
 * whole and fraction digits into one mantissa and folds the exponent into the scale; written turns
 * a mantissa back into text by placing the point. The mantissa-and-scale constructor normalises
 * its result, so equal values end up with equal fields, which operator== relies on. Addition and
 * ordering first bring both mantissas to the larger of the two scales.
 */
#include "core/decimal.h"

#include <algorithm>
#include <string>

namespace trovel {

namespace {

using Int = boost::multiprecision::cpp_int;

// One reply value must not make us build a number with millions of digits ("1e999999999").
constexpr int kMaxExponent = 1000;

// The exponent must not be negative: the cast to unsigned would turn -1 into a huge power. Callers
// subtract in the order that keeps it at zero or above.
Int powerOfTen(int exponent)
{
    return boost::multiprecision::pow(Int(10), static_cast<unsigned>(exponent));
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A run of decimal digits as an integer. Read in chunks rather than through cpp_int's own
// string constructor, which takes a leading zero to mean octal.
Int digitsValue(std::string_view digits)
{
    // Eighteen digits stay below 10^18, so a chunk cannot overflow the 64-bit part.
    constexpr std::size_t kChunk = 18;
    Int value = 0;
    for (std::size_t at = 0; at < digits.size(); at += kChunk) {
        const std::string_view chunk = digits.substr(at, kChunk);
        std::uint64_t part = 0;
        for (char c : chunk)
            part = part * 10 + static_cast<std::uint64_t>(c - '0');
        // Shifts by the chunk's real length, since the last one may be short: 20 digits are read
        // as 18, then 2 more after multiplying by 100.
        value *= powerOfTen(static_cast<int>(chunk.size()));
        value += part;
    }
    return value;
}

std::size_t countDigits(std::string_view text, std::size_t from)
{
    std::size_t end = from;
    while (end < text.size() && isDigit(text[end]))
        ++end;
    return end - from;
}

// |mantissa| / 10^drop rounded half away from zero, keeping the sign.
Int roundedQuotient(const Int& mantissa, int drop)
{
    // Works on the magnitude so that both signs round alike: 125 with one digit dropped gives 12
    // remainder 5, and 5 * 2 >= 10 makes it 13; -125 gives -13.
    const Int divisor = powerOfTen(drop);
    Int quotient;
    Int remainder;
    boost::multiprecision::divide_qr(boost::multiprecision::abs(mantissa), divisor, quotient,
                                     remainder);
    if (remainder * 2 >= divisor)
        ++quotient;
    return mantissa < 0 ? Int(-quotient) : quotient;
}

// mantissa / 10^scale with every one of its `scale` fraction digits.
QString written(const Int& mantissa, int scale)
{
    std::string text = mantissa.str();
    const std::size_t signWidth = mantissa < 0 ? 1 : 0;
    if (scale > 0) {
        const auto places = static_cast<std::size_t>(scale);
        const std::size_t digits = text.size() - signWidth;
        // Pads with zeros after the sign until one digit is left before the point: -5 at scale 2
        // becomes "-005", then "-0.05".
        if (digits <= places)
            text.insert(signWidth, places + 1 - digits, '0');
        text.insert(text.size() - places, 1, '.');
    }
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

Decimal::Decimal(std::int64_t value) : m_mantissa(value) {}

Decimal::Decimal(Int mantissa, int scale) : m_mantissa(std::move(mantissa)), m_scale(scale)
{
    normalise();
}

// Drops trailing zeros of the fraction only: 12500 at scale 3 becomes 125 at scale 1, while 1500
// at scale 0 stays as it is. Zero has the single form 0 at scale 0.
void Decimal::normalise()
{
    if (m_mantissa == 0) {
        m_scale = 0;
        return;
    }
    while (m_scale > 0) {
        Int quotient;
        Int remainder;
        boost::multiprecision::divide_qr(m_mantissa, Int(10), quotient, remainder);
        if (remainder != 0)
            break;
        m_mantissa = std::move(quotient);
        --m_scale;
    }
}

// Walks the text once with `at`, part by part, and builds the number only after the whole text has
// been accepted. "1.25e1" gives mantissa 125 and scale 2 - 1 = 1, which is 12.5.
std::optional<Decimal> Decimal::parse(std::string_view text)
{
    std::size_t at = 0;
    const bool negative = at < text.size() && text[at] == '-';
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        ++at;

    const std::size_t wholeStart = at;
    const std::size_t wholeDigits = countDigits(text, at);
    at += wholeDigits;
    std::size_t fractionStart = at;
    std::size_t fractionDigits = 0;
    if (at < text.size() && text[at] == '.') {
        fractionStart = ++at;
        fractionDigits = countDigits(text, at);
        if (fractionDigits == 0)  // "1." does not read
            return std::nullopt;
        at += fractionDigits;
    }
    // Catches texts without a digit, such as "" or "-"; ".5" passes because its fraction has one.
    if (wholeDigits + fractionDigits == 0)
        return std::nullopt;

    int exponent = 0;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        const bool negativeExponent = at < text.size() && text[at] == '-';
        if (at < text.size() && (text[at] == '-' || text[at] == '+'))
            ++at;
        const std::size_t exponentDigits = countDigits(text, at);
        if (exponentDigits == 0)
            return std::nullopt;
        for (char c : text.substr(at, exponentDigits)) {
            exponent = exponent * 10 + (c - '0');
            // Checked after each digit, so the value never gets past 10009 and the int cannot
            // overflow, however long the run of digits is. The limit holds for negative exponents
            // too, as the sign is applied later.
            if (exponent > kMaxExponent)
                return std::nullopt;
        }
        at += exponentDigits;
        if (negativeExponent)
            exponent = -exponent;
    }
    // Anything left over, such as a blank or a second point, refuses the whole text.
    if (at != text.size())
        return std::nullopt;

    Int mantissa = digitsValue(text.substr(wholeStart, wholeDigits));
    mantissa = mantissa * powerOfTen(static_cast<int>(fractionDigits))
               + digitsValue(text.substr(fractionStart, fractionDigits));
    if (negative)
        mantissa = -mantissa;
    const int scale = static_cast<int>(fractionDigits) - exponent;
    // A negative scale is multiplied into the mantissa, because m_scale must stay at zero or
    // above: "1e3" has scale -3 and is stored as 1000 at scale 0.
    if (scale < 0)
        return Decimal(mantissa * powerOfTen(-scale), 0);
    return Decimal(std::move(mantissa), scale);
}

std::optional<Decimal> Decimal::parse(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return parse(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

QString Decimal::toPlainString() const { return written(m_mantissa, m_scale); }

// A negative count is treated as 0. Rounding leaves a scale of at most `places`, so the power
// below is never negative; 12.5 with two places goes from mantissa 125 to 1250 and is written
// "12.50".
QString Decimal::toFixed(int decimals) const
{
    const int places = std::max(decimals, 0);
    const Decimal value = rounded(places);
    return written(value.m_mantissa * powerOfTen(places - value.m_scale), places);
}

// A negative `decimals` rounds to tens, hundreds and so on: 1250 with -2 gives quotient 13, then
// 1300. A value with no digits beyond the wanted place is returned unchanged.
Decimal Decimal::rounded(int decimals) const
{
    if (m_scale <= decimals)
        return *this;
    const Int quotient = roundedQuotient(m_mantissa, m_scale - decimals);
    if (decimals < 0)
        return Decimal(quotient * powerOfTen(-decimals), 0);
    return Decimal(quotient, decimals);
}

int Decimal::sign() const { return m_mantissa.sign(); }

Decimal Decimal::negated() const { return Decimal(-m_mantissa, m_scale); }

Decimal Decimal::abs() const { return Decimal(boost::multiprecision::abs(m_mantissa), m_scale); }

// 1.5 + 0.25 is added as 150 + 25 at scale 2, giving 1.75.
Decimal Decimal::operator+(const Decimal& other) const
{
    const int scale = std::max(m_scale, other.m_scale);
    return Decimal(m_mantissa * powerOfTen(scale - m_scale)
                       + other.m_mantissa * powerOfTen(scale - other.m_scale),
                   scale);
}

Decimal Decimal::operator-(const Decimal& other) const { return *this + other.negated(); }

Decimal Decimal::operator*(const Decimal& other) const
{
    // Scales add up under multiplication, and the constructor trims the result: 1.5 * 0.2 is 30 at
    // scale 2, kept as 3 at scale 1.
    return Decimal(m_mantissa * other.m_mantissa, m_scale + other.m_scale);
}

std::strong_ordering Decimal::operator<=>(const Decimal& other) const
{
    const int scale = std::max(m_scale, other.m_scale);
    const Int left = m_mantissa * powerOfTen(scale - m_scale);
    const Int right = other.m_mantissa * powerOfTen(scale - other.m_scale);
    const int compared = left.compare(right);
    if (compared < 0)
        return std::strong_ordering::less;
    if (compared > 0)
        return std::strong_ordering::greater;
    return std::strong_ordering::equal;
}

bool Decimal::operator==(const Decimal& other) const
{
    // Comparing the fields is enough only because every value is kept normalised; a Decimal left
    // with trailing fraction zeros would compare unequal to its own value.
    return m_scale == other.m_scale && m_mantissa == other.m_mantissa;
}

}  // namespace trovel
