// SPDX-License-Identifier: Proprietary
#include "funcoes/Decimal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "funcoes/Funcoes.h"

namespace simce {

namespace {

// 18 decimal digits always fit in int64_t (10^18 - 1 < 2^63), so parse allows no more digits and
// PotenciaDez no higher power.
constexpr int kMaxScale = 18;
// Scales outside this range do not come from NUMERIC columns; they go through a double.
constexpr int kExactScale = 40;

// The magnitude as unsigned, so that the most negative 64-bit value is no trap.
std::uint64_t magnitudeOf(std::int64_t units) {
    // For INT64_MIN, 0 - 2^63 in unsigned arithmetic gives 2^63, with no signed overflow.
    return units < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(units)
                     : static_cast<std::uint64_t>(units);
}

}  // namespace

double Decimal::toDouble() const {
    // Outside ±40 the value is units times a power of ten, which can round twice; inside, the
    // exact text is rounded once by from_chars.
    if (scale < -kExactScale || scale > kExactScale)
        return static_cast<double>(units) * std::pow(10.0, -static_cast<double>(scale));
    const std::string text = toString();
    double result = 0;
    // Correctly rounded; a value past the double range reads as infinity.
    const auto res = std::from_chars(text.data(), text.data() + text.size(), result);
    if (res.ec == std::errc::result_out_of_range)
        result =
            units < 0 ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    return result;
}

std::string Decimal::toString() const {
    if (scale < -kExactScale || scale > kExactScale) return FormataValor(toDouble(), std::max(scale, 0));
    std::string digits = std::to_string(magnitudeOf(units));
    // Zero is "0" with no zeros appended for a negative scale: units 0, scale -3 gives "0".
    if (units == 0) {
        digits = "0";
    } else if (scale < 0) {
        digits.append(static_cast<std::size_t>(-scale), '0');
    }
    if (scale > 0) {
        const auto decimals = static_cast<std::size_t>(scale);
        // Pads to at least one integer digit: units 5, scale 3 gives "0005", then "0.005".
        if (digits.size() <= decimals) digits.insert(0, decimals + 1 - digits.size(), '0');
        digits.insert(digits.size() - decimals, 1, '.');
    }
    return units < 0 ? "-" + digits : digits;
}

Decimal Decimal::fromDouble(double value, int scale) {
    if (scale < 0 || scale > kMaxScale) throw std::out_of_range("Decimal::fromDouble: scale outside 0..18");
    if (!std::isfinite(value)) throw std::out_of_range("Decimal::fromDouble: value is not a finite number");
    // Rounding is left to FormataValor. Keeping only its digits drops the sign and the point: -2.5
    // at scale 2 gives "-2.50", digits "250" and units -250.
    const std::string text = FormataValor(value, scale);
    std::string digits;
    for (char c : text)
        if (c >= '0' && c <= '9') digits.push_back(c);
    std::uint64_t magnitude = 0;
    const auto res = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    const std::uint64_t limit = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    // Limiting the magnitude to INT64_MAX keeps the negation on the next lines in range.
    if (res.ec != std::errc() || magnitude > limit)
        throw std::out_of_range("Decimal::fromDouble: value does not fit 64-bit units");
    Decimal d;
    d.scale = scale;
    d.units = value < 0 ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
    return d;
}

std::optional<Decimal> Decimal::parse(std::string_view s) {
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    std::int64_t units = 0;
    int scale = 0, digits = 0;
    bool point = false;
    for (char c : s) {
        if (c == '.' && !point) {
            point = true;
        } else if (c >= '0' && c <= '9') {
            // Leading zeros count too; with at most 18 digits, units * 10 never overflows.
            if (++digits > kMaxScale) return std::nullopt;
            units = units * 10 + (c - '0');
            if (point) ++scale;
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0) return std::nullopt;
    return Decimal{negative ? -units : units, scale};
}

std::int64_t PotenciaDez(int n) {
    if (n < 0 || n > kMaxScale) throw std::out_of_range("PotenciaDez: exponent outside 0..18");
    std::int64_t p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

std::int64_t Centavos(const Decimal& value) {
    std::int64_t units = value.units;
    int scale = value.scale;
    // Scales below 2 are multiplied up: units 7 at scale 0 become 700 cents.
    for (; scale < 2; ++scale)
        units *= 10;
    if (scale == 2) return units;
    const std::int64_t divisor = PotenciaDez(scale - 2);
    std::int64_t quotient = units / divisor;
    const std::int64_t rest = units % divisor;
    // C++ division truncates and the remainder keeps the sign of units, so these two tests round
    // half away from zero. Units -12345 at scale 3 give quotient -1234 and rest -5, and -10 <= -10
    // makes the result -1235.
    if (rest * 2 >= divisor) ++quotient;
    if (rest * 2 <= -divisor) --quotient;
    return quotient;
}

}  // namespace simce
