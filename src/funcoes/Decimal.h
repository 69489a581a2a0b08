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
    static Decimal fromDouble(double value, int scale);
};

}  // namespace simce
