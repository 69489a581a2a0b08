// SPDX-License-Identifier: Proprietary
// Small conversions shared by the data generator's sources.
#pragma once

#include <cstdint>
#include <string>

#include "db/Database.h"

namespace simce::devdb {

// Empty text is stored as NULL: the queries test IS NULL, and '' in a code column would break
// the ones that CAST or compare it with a number.
inline db::Param text(const std::string& value) {
    if (value.empty()) return db::Null;
    return value;
}

inline db::Param money(std::int64_t cents) {
    return Decimal{cents, 2};
}

inline db::Param integer(std::int64_t value) {
    return value;
}

// 0 means "none" for the generator's keys and numbers.
inline db::Param optionalInt(std::int64_t value) {
    if (value == 0) return db::Null;
    return value;
}

inline std::string zeros(long value, int width) {
    std::string s = std::to_string(value);
    return s.size() >= static_cast<std::size_t>(width)
               ? s
               : std::string(static_cast<std::size_t>(width) - s.size(), '0') + s;
}

inline std::string onlyDigits(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c >= '0' && c <= '9') out.push_back(c);
    }
    return out;
}

// Upper and lower case of UTF-8 text in ASCII and Latin-1 letters (enough for Portuguese).
inline std::string upperPt(std::string s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c >= 'a' && c <= 'z') {
            s[i] = static_cast<char>(c - 32);
        } else if (c == 0xC3 && i + 1 < s.size()) {
            const auto n = static_cast<unsigned char>(s[i + 1]);
            if (n >= 0xA0 && n <= 0xBE && n != 0xB7) s[i + 1] = static_cast<char>(n - 0x20);
            ++i;
        }
    }
    return s;
}

inline std::string lowerPt(std::string s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c >= 'A' && c <= 'Z') {
            s[i] = static_cast<char>(c + 32);
        } else if (c == 0xC3 && i + 1 < s.size()) {
            const auto n = static_cast<unsigned char>(s[i + 1]);
            if (n >= 0x80 && n <= 0x9E && n != 0x97) s[i + 1] = static_cast<char>(n + 0x20);
            ++i;
        }
    }
    return s;
}

}  // namespace simce::devdb
