// SPDX-License-Identifier: Proprietary
// Number fields. The rounding of FormataValor is defined on decimal text: the double is first
// written with 18 significant digits, and that text is rounded to the asked decimals, half away
// from zero. Working on digit strings keeps both steps exact (no second binary rounding).
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <vector>

#include "funcoes/Funcoes.h"
#include "funcoes/Utf8.h"

namespace simce {

namespace {

constexpr int kSignificantDigits = 18;
constexpr int kMaxDecimals = 18;

// A decimal number as digits: value = 0.digits x 10^point. `digits` has no leading zero; empty
// means zero.
struct DecimalDigits {
    bool negative = false;
    std::string digits;
    int point = 0;
};

void stripLeadingZeros(DecimalDigits& d) {
    std::size_t z = 0;
    while (z < d.digits.size() && d.digits[z] == '0')
        ++z;
    d.digits.erase(0, z);
    d.point -= static_cast<int>(z);
    if (d.digits.empty()) d.point = 0;
}

// Keeps the first `keep` digits and rounds half away from zero on the first dropped one. With
// exact digits the first dropped digit alone decides: 5 or more rounds the magnitude up.
void roundKeeping(DecimalDigits& d, long keep) {
    if (keep >= static_cast<long>(d.digits.size())) return;
    if (keep < 0) {
        d.digits.clear();
        d.point = 0;
        return;
    }
    const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        long i = keep - 1;
        while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') {
            d.digits[static_cast<std::size_t>(i)] = '0';
            --i;
        }
        if (i >= 0) {
            ++d.digits[static_cast<std::size_t>(i)];
        } else {
            d.digits.insert(d.digits.begin(), '1');
            ++d.point;
        }
    }
    // Trailing zeros carry no value; dropping them keeps `digits` short.
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    if (d.digits.empty()) d.point = 0;
}

// Scientific text "d.ddd...e+XX" of a positive finite double with `precision` digits after the
// point, as digits and point.
DecimalDigits scientific(double magnitude, int precision) {
    std::string buffer(static_cast<std::size_t>(precision) + 32, '\0');
    const auto res = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                   std::chars_format::scientific, precision);
    const std::string_view text(buffer.data(), static_cast<std::size_t>(res.ptr - buffer.data()));
    DecimalDigits d;
    const std::size_t e = text.find('e');
    for (std::size_t i = 0; i < e; ++i)
        if (text[i] != '.') d.digits.push_back(text[i]);
    int exponent = 0;
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
    d.point = exponent + 1;
    return d;
}

// The double written with 18 significant digits, rounded half away from zero.
DecimalDigits eighteenDigits(double value) {
    DecimalDigits d;
    if (value == 0) return d;
    const double magnitude = std::fabs(value);
    // 26 correctly rounded digits decide the 18th digit unless their digits 19 to 26 read
    // 50000000, which a carry from further down can also produce; then the exact expansion (at
    // most 767 significant digits for a double) is used.
    d = scientific(magnitude, 25);
    if (d.digits.compare(kSignificantDigits, 8, "50000000") == 0) d = scientific(magnitude, 780);
    stripLeadingZeros(d);
    roundKeeping(d, kSignificantDigits);
    return d;
}

// Fixed-point text of `d` with exactly `decimals` decimals; `d` is already rounded to them.
std::string fixedText(const DecimalDigits& d, bool negative, int decimals) {
    std::string out;
    if (negative) out.push_back('-');
    const long point = d.digits.empty() ? 0 : d.point;
    auto digitAt = [&](long i) {  // i-th digit (0-based) of 0.digits, '0' outside
        return (i >= 0 && i < static_cast<long>(d.digits.size())) ? d.digits[static_cast<std::size_t>(i)]
                                                                  : '0';
    };
    if (point <= 0) {
        out.push_back('0');
    } else {
        for (long i = 0; i < point; ++i)
            out.push_back(digitAt(i));
    }
    if (decimals > 0) {
        out.push_back('.');
        for (long i = point; i < point + decimals; ++i)
            out.push_back(digitAt(i));
    }
    return out;
}

std::string nonFinite(double value) {
    if (std::isnan(value)) return "NAN";
    return value < 0 ? "-INF" : "INF";
}

int clampDecimals(int decimals) {
    return std::clamp(decimals, 0, kMaxDecimals);
}

// Scales outside this range do not come from NUMERIC columns; they go through the double form.
constexpr int kExactScale = 40;

DecimalDigits fromDecimal(const Decimal& v) {
    DecimalDigits d;
    d.negative = v.units < 0;
    // The magnitude as unsigned, so that the most negative 64-bit value is no trap.
    const std::uint64_t magnitude = d.negative ? std::uint64_t{0} - static_cast<std::uint64_t>(v.units)
                                               : static_cast<std::uint64_t>(v.units);
    d.digits = std::to_string(magnitude);
    d.point = static_cast<int>(d.digits.size()) - v.scale;
    stripLeadingZeros(d);
    return d;
}

}  // namespace

std::string FormataValor(double value, int decimals) {
    if (!std::isfinite(value)) return nonFinite(value);
    decimals = clampDecimals(decimals);
    DecimalDigits d = eighteenDigits(value);
    roundKeeping(d, static_cast<long>(d.point) + decimals);
    // The sign follows the value, not the rounded digits: -0.004 gives "-0.00".
    return fixedText(d, value < 0, decimals);
}

std::string FormataValor(const Decimal& value, int decimals) {
    if (value.scale < -kExactScale || value.scale > kExactScale)
        return FormataValor(value.toDouble(), decimals);
    decimals = clampDecimals(decimals);
    DecimalDigits d = fromDecimal(value);
    roundKeeping(d, static_cast<long>(d.point) + decimals);
    return fixedText(d, d.negative, decimals);
}

double Arredonda(double value, int decimals) {
    if (!std::isfinite(value)) return value;
    const std::string text = FormataValor(value, decimals);
    double result = 0;
    std::from_chars(text.data(), text.data() + text.size(), result);
    // from_chars reads "-0.00" as -0.0, which is what the text says.
    return result;
}

std::string ValorMascara(std::string_view mask, double value) {
    std::vector<char32_t> chars;
    utf8::forEach(mask, [&](const utf8::Char& ch) { chars.push_back(ch.code); });
    const std::size_t maskLength = chars.size();
    // The mask's decimals are the characters after its ",".
    const auto comma = std::find(chars.begin(), chars.end(), U',');
    const std::size_t maskDecimals =
        comma == chars.end() ? 0 : static_cast<std::size_t>(chars.end() - comma - 1);
    auto padToMask = [&](std::string& text) {
        if (text.size() < maskLength) text.insert(0, maskLength - text.size(), ' ');
    };
    if (!std::isfinite(value)) {
        std::string text = nonFinite(value);
        padToMask(text);
        return text;
    }
    // The value with that many decimals and "," as decimal separator; the thousands separators
    // would be filtered out again, so they are never put in.
    std::string text =
        FormataValor(value, static_cast<int>(std::min<std::size_t>(maskDecimals, kMaxDecimals)));
    std::replace(text.begin(), text.end(), '.', ',');
    // Exactly the mask's decimals: missing ones are zeros, extra ones are cut.
    std::size_t c = text.find(',');
    if (c == std::string::npos) {
        text.push_back(',');
        c = text.size() - 1;
    }
    text += "00000000000";
    text.resize(std::min(text.size(), c + 1 + maskDecimals));
    // A "." wherever the mask has one, walking from the end; n counts the characters of the text
    // still to the left.
    std::size_t n = text.size();
    for (std::size_t i = maskLength; i-- > 0 && n != 0;) {
        if (chars[i] == U'.')
            text.insert(n, 1, '.');
        else
            --n;
    }
    padToMask(text);
    // A "." that landed right after the sign ("-.123,45") gives way to the sign.
    const std::size_t first = text.find_first_not_of(' ');
    if (first != std::string::npos && first + 1 < text.size() && text[first] == '-' &&
        text[first + 1] == '.') {
        text[first] = ' ';
        text[first + 1] = '-';
    }
    return text;
}

}  // namespace simce
