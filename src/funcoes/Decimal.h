// SPDX-License-Identifier: Proprietary
#pragma once

#include <cstdint>
#include <string>

namespace simce {

// An exact decimal as stored by NUMERIC/DECIMAL columns: units * 10^-scale.
struct Decimal {
    std::int64_t units = 0;
    int scale = 0;

    double toDouble() const;
    // Plain decimal text with "." and exactly `scale` decimals, e.g. units 12345, scale 2 -> "123.45".
    std::string toString() const;
    // The value rounded as FormataValor rounds it. Throws std::out_of_range for a scale outside
    // 0..18, a value that is not finite, or one whose units do not fit 64 bits.
    static Decimal fromDouble(double value, int scale);
};

}  // namespace simce
