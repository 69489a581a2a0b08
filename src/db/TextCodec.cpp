// SPDX-License-Identifier: Proprietary
#include "db/TextCodec.h"

#include "funcoes/Funcoes.h"

namespace simce::db::detail {

namespace {

// An empty text counts as ASCII; any byte of 0x80 or above makes it not.
bool isAscii(std::string_view text) {
    for (unsigned char c : text) {
        if (c >= 0x80) return false;
    }
    return true;
}

}  // namespace

// Text made only of ASCII bytes is the same in both character sets, so it is copied without going
// through the Windows-1252 conversion; fromUtf8 below does the same.
std::string toUtf8(std::string_view bytes, Codec codec) {
    if (codec == Codec::Utf8 || isAscii(bytes)) return std::string(bytes);
    return FromWindows1252(bytes);
}

std::string fromUtf8(std::string_view utf8, Codec codec) {
    if (codec == Codec::Utf8 || isAscii(utf8)) return std::string(utf8);
    return ToWindows1252(utf8);
}

bool isValidUtf8(std::string_view text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra = 0;
        char32_t cp = 0;
        // Lead bytes 0xC0 and 0xC1 could only start overlong two-byte forms, and bytes from 0xF5
        // up would pass U+10FFFF, so neither starts a sequence.
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        for (int k = 1; k <= extra; ++k) {
            if (i + k >= n) return false;
            const auto cc = static_cast<unsigned char>(text[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Decoding E2 82 AC gives 2, then 0x82, then 0x20AC, which passes; overlong three- and
        // four-byte forms, surrogates and values past 0x10FFFF fail.
        if ((extra == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
            (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF))) {
            return false;
        }
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

std::string messageText(std::string_view text) {
    if (isValidUtf8(text)) return std::string(text);
    return FromWindows1252(text);
}

}  // namespace simce::db::detail
