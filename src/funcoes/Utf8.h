// SPDX-License-Identifier: Proprietary
// UTF-8 walking shared by the field functions. A character is a Unicode code point; a byte that
// does not start a well-formed sequence (overlong forms, surrogates and values past U+10FFFF
// included) is one character of its own, reported as U+FFFD with `valid` false, and keeps its
// original byte so that the functions that only copy text return it unchanged.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace simce::utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

struct Char {
    char32_t code = 0;
    std::string_view bytes;  // the bytes of this character in the source text
    bool valid = true;
};

// Decodes the character that starts at `pos` and advances `pos` past it. `pos` must be < text.size().
Char next(std::string_view text, std::size_t& pos);

// Appends the UTF-8 form of a code point (U+FFFD for a value that is not a scalar value).
void append(std::string& out, char32_t code);

// Calls f(Char) for every character of the text.
template <class F>
void forEach(std::string_view text, F&& f) {
    std::size_t pos = 0;
    while (pos < text.size())
        f(next(text, pos));
}

// Byte offset of the character number `index` (0-based); text.size() when past the end.
std::size_t offsetOf(std::string_view text, std::size_t index);

std::size_t length(std::string_view text);

}  // namespace simce::utf8
