// SPDX-License-Identifier: Proprietary
// Windows-1252 <-> UTF-8 with our own table, so the conversion is the same on every system.
#include <array>

#include "funcoes/Funcoes.h"
#include "funcoes/Utf8.h"

namespace simce {

namespace {

// Bytes 80 to 9F; the other bytes are the code point of the same number. The five bytes the code
// page leaves undefined map to the control characters of the same number.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

char32_t toCode(unsigned char b) {
    return (b >= 0x80 && b <= 0x9F) ? kHigh[b - 0x80] : b;
}

// The byte of a code point, or -1 when the code page has none.
int toByte(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
    for (std::size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == c) return static_cast<int>(0x80 + i);
    return -1;
}

}  // namespace

std::string FromWindows1252(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (char b : bytes) {
        if (static_cast<unsigned char>(b) < 0x80)
            out.push_back(b);  // the same byte in both encodings
        else
            utf8::append(out, toCode(static_cast<unsigned char>(b)));
    }
    return out;
}

std::string ToWindows1252(std::string_view utf8text, bool* lossy) {
    // ASCII is the same bytes in both encodings.
    bool ascii = true;
    for (char c : utf8text)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii) {
        if (lossy) *lossy = false;
        return std::string(utf8text);
    }
    std::string out;
    out.reserve(utf8text.size());
    bool lost = false;
    utf8::forEach(utf8text, [&](const utf8::Char& ch) {
        const int b = ch.valid ? toByte(ch.code) : -1;
        if (b < 0) {
            out.push_back('?');
            lost = true;
        } else {
            out.push_back(static_cast<char>(b));
        }
    });
    if (lossy) *lossy = lost;
    return out;
}

}  // namespace simce
