// SPDX-License-Identifier: Proprietary
#include <gtest/gtest.h>

#include <string>

#include "funcoes/Funcoes.h"

namespace simce {
namespace {

// Bytes 80..9F of the code page, as characters; the five undefined bytes are the C1 controls of
// the same number.
const char* const kHighHalf[32] = {
    "€",      "\u0081", "‚", "ƒ", "„", "…", "†", "‡", "ˆ", "‰", "Š", "‹", "Œ", "\u008D", "Ž", "\u008F",
    "\u0090", "‘",      "’", "“", "”", "•", "–", "—", "˜", "™", "š", "›", "œ", "\u009D", "ž", "Ÿ",
};

TEST(Windows1252, EveryByteDecodesAndComesBack) {
    for (int b = 0; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        const std::string text = FromWindows1252(byte);
        if (b < 0x80) {
            EXPECT_EQ(text, byte) << b;
        } else if (b < 0xA0) {
            EXPECT_EQ(text, kHighHalf[b - 0x80]) << b;
        } else {
            // A0..FF are U+00A0..U+00FF: two UTF-8 bytes C2/C3 + the low six bits
            const std::string expected = {static_cast<char>(0xC0 | (b >> 6)),
                                          static_cast<char>(0x80 | (b & 0x3F))};
            EXPECT_EQ(text, expected) << b;
        }
        bool lossy = true;
        EXPECT_EQ(ToWindows1252(text, &lossy), byte) << b;
        EXPECT_FALSE(lossy) << b;
    }
}

TEST(Windows1252, KnownTextBothWays) {
    const std::string bytes = "S\xE3o Jo\xE3o \x96 \x80 \xD1 \x93x\x94 \xBA\xAA";
    const std::string text = "São João – € Ñ “x” ºª";
    EXPECT_EQ(FromWindows1252(bytes), text);
    EXPECT_EQ(ToWindows1252(text), bytes);
}

TEST(Windows1252, CharactersWithoutAByteBecomeQuestionMarks) {
    bool lossy = false;
    EXPECT_EQ(ToWindows1252("a✓b", &lossy), "a?b");
    EXPECT_TRUE(lossy);
    lossy = false;
    EXPECT_EQ(ToWindows1252("\xFF"
                            "a\xC3",
                            &lossy),
              "?a?");  // malformed UTF-8
    EXPECT_TRUE(lossy);
    lossy = false;
    EXPECT_EQ(ToWindows1252("\u0080", &lossy), "?");  // a C1 control the code page does not map
    EXPECT_TRUE(lossy);
    EXPECT_EQ(ToWindows1252("😀"), "?");
    EXPECT_EQ(ToWindows1252(""), "");
    EXPECT_EQ(FromWindows1252(""), "");
    EXPECT_EQ(FromWindows1252(std::string("a\0b", 3)), std::string("a\0b", 3));
}

}  // namespace
}  // namespace simce
