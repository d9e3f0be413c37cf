#pragma once

#include <boost/multiprecision/cpp_int.hpp>

#include <QString>

#include <compare>
#include <cstdint>
#include <optional>
#include <string_view>

namespace trovel {

// An exact decimal number: an unbounded integer mantissa scaled by a power of ten. Amounts,
// quantities and rates are held in it from the wire to the screen and back; nothing goes
// through double.
class Decimal {
public:
    Decimal() = default;  // zero
    Decimal(std::int64_t value);  // NOLINT(google-explicit-constructor): integers read as decimals

    // Reads the wire text: optional sign, digits with an optional point and fraction (at least
    // one digit in all), optional exponent ("e" or "E", optional sign, digits). No blanks, no
    // grouping. Gives nothing for any other text.
    static std::optional<Decimal> parse(std::string_view text);
    static std::optional<Decimal> parse(const QString& text);

    // Plain form: no exponent, no trailing fraction zeros or point, "0" for zero, "-" for
    // negatives ("12.500" is written "12.5").
    QString toPlainString() const;
    // Fixed form with exactly `decimals` fraction digits, rounded half away from zero.
    QString toFixed(int decimals) const;

    // Rounded to `decimals` fraction digits, half away from zero.
    Decimal rounded(int decimals) const;

    int sign() const;  // -1, 0 or 1
    bool isZero() const { return sign() == 0; }
    Decimal negated() const;
    Decimal abs() const;

    Decimal operator-() const { return negated(); }
    Decimal operator+(const Decimal& other) const;
    Decimal operator-(const Decimal& other) const;
    Decimal operator*(const Decimal& other) const;
    Decimal& operator+=(const Decimal& other) { return *this = *this + other; }
    Decimal& operator-=(const Decimal& other) { return *this = *this - other; }
    Decimal& operator*=(const Decimal& other) { return *this = *this * other; }

    std::strong_ordering operator<=>(const Decimal& other) const;
    bool operator==(const Decimal& other) const;

private:
    using Int = boost::multiprecision::cpp_int;
    Decimal(Int mantissa, int scale);
    void normalise();

    Int m_mantissa = 0;  // value = m_mantissa / 10^m_scale
    int m_scale = 0;     // >= 0; no trailing zeros in the mantissa when m_scale > 0
};

}  // namespace trovel
