// SPDX-License-Identifier: Proprietary
// Exact decimals: the value type of NUMERIC/DECIMAL columns and every conversion of it, and amounts in
// whole cents. The decimal text of a double (FormataValor, Arredonda) is a field function in
// Funcoes.h; the functions here never go through a double unless they say so.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace simce {

// An exact decimal as stored by NUMERIC/DECIMAL columns: units * 10^-scale.
struct Decimal {
    std::int64_t units = 0;
    int scale = 0;

    double toDouble() const;
    // Plain decimal text with "." and exactly `scale` decimals, e.g. units 12345, scale 2 -> "123.45".
    // A negative scale appends zeros: units 7, scale -2 -> "700".
    std::string toString() const;
    // The value rounded as FormataValor rounds it. Throws std::out_of_range for a scale outside
    // 0..18, a value that is not finite, or one whose units do not fit 64 bits.
    static Decimal fromDouble(double value, int scale);
    // Reads plain decimal text: an optional sign, digits with at most one ".", at least one digit and
    // at most 18 ("-123.45" -> {-12345, 2}, "7." -> {7, 0}, ".5" -> {5, 1}). Nothing else is
    // accepted: no blanks, no exponent, no grouping.
    static std::optional<Decimal> parse(std::string_view text);
};

// 10^n for n within 0..18 (the powers that fit 64 bits).
std::int64_t PotenciaDez(int n);

// An amount in whole cents, rounded half away from zero when the value has more than two decimals.
// Sums of amounts are kept in cents so that totals are exact to the cent.
std::int64_t Centavos(const Decimal& value);
// Whole cents as a double amount in reais.
inline double EmReais(std::int64_t centavos) {
    return static_cast<double>(centavos) / 100.0;
}

}  // namespace simce
