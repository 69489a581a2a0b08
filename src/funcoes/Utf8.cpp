// SPDX-License-Identifier: Proprietary
#include "funcoes/Utf8.h"

namespace simce::utf8 {

namespace {

// Continuation bytes have the bit pattern 10xxxxxx, so this is true exactly for 0x80 to 0xBF.
bool isContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

}  // namespace

Char next(std::string_view text, std::size_t& pos) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    const std::size_t start = pos;
    // Reads the lead byte without a bounds check, so callers must keep pos below text.size(), as
    // forEach, offsetOf and length do.
    const unsigned char b0 = s[start];
    // A bad sequence consumes only its lead byte, so the bytes after it are decoded again as the
    // start of the next character.
    auto invalid = [&]() {
        pos = start + 1;
        return Char{kReplacement, text.substr(start, 1), false};
    };
    if (b0 < 0x80) {
        pos = start + 1;
        return Char{b0, text.substr(start, 1), true};
    }
    int extra = 0;
    char32_t code = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    // Lead bytes 0x80 to 0xC1 and 0xF5 to 0xFF fall through to invalid(); 0xC0 and 0xC1 could only
    // encode ASCII in overlong form.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        extra = 1;
        code = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        extra = 2;
        code = b0 & 0x0F;
        if (b0 == 0xE0) lo = 0xA0;  // no overlong forms
        if (b0 == 0xED) hi = 0x9F;  // no surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        extra = 3;
        code = b0 & 0x07;
        if (b0 == 0xF0) lo = 0x90;
        if (b0 == 0xF4) hi = 0x8F;  // nothing past U+10FFFF
    } else {
        return invalid();
    }
    // The last byte needed is at start + extra; with n = 2, start = 0 and extra = 2 this is 2 >=
    // 2, so the truncated sequence is invalid.
    if (start + extra >= n) return invalid();
    const unsigned char b1 = s[start + 1];
    if (b1 < lo || b1 > hi) return invalid();
    // For C3 A9: code starts as 0x03, then (0x03 << 6) | 0x29 gives 0xE9.
    code = (code << 6) | (b1 & 0x3F);
    // The per-lead range on the second byte already rules out overlong forms, surrogates and
    // values past U+10FFFF, so the later bytes only need to be continuations.
    for (int i = 2; i <= extra; ++i) {
        const unsigned char b = s[start + i];
        if (!isContinuation(b)) return invalid();
        code = (code << 6) | (b & 0x3F);
    }
    pos = start + 1 + extra;
    return Char{code, text.substr(start, 1 + extra), true};
}

void append(std::string& out, char32_t code) {
    if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) code = kReplacement;
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        // For U+00E9: 0xC0 | 0x03 gives 0xC3, then 0x80 | 0x29 gives 0xA9.
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

// Counts characters as next does, one per invalid byte, and stops at the end of the text, so a
// large index yields text.size().
std::size_t offsetOf(std::string_view text, std::size_t index) {
    std::size_t pos = 0;
    for (std::size_t i = 0; i < index && pos < text.size(); ++i)
        next(text, pos);
    return pos;
}

// Each invalid byte counts as one character, so the count can exceed the number of valid code
// points.
std::size_t length(std::string_view text) {
    std::size_t pos = 0, count = 0;
    while (pos < text.size()) {
        next(text, pos);
        ++count;
    }
    return count;
}

}  // namespace simce::utf8
