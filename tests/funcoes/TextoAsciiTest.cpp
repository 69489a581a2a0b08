// SPDX-License-Identifier: Proprietary
// Text of ASCII bytes only takes a single pass through the text fields; its results must be those
// of the general steps, which walk UTF-8 character by character.
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>

#include "funcoes/Funcoes.h"

namespace simce {
namespace {

// The first steps of CampoTexto and LimpaTexto: hyphens go, the listed characters become blanks.
std::string blank(std::string_view text, bool slashToo) {
    std::string out;
    for (char c : text) {
        if (c == '-') continue;
        out.push_back((c == '\'' || c == '"' || c == '\\' || c == '\r' || (slashToo && c == '/')) ? ' ' : c);
    }
    return out;
}

std::size_t fill(int width) {
    return width <= 0 ? 0 : static_cast<std::size_t>(std::min(width, kLarguraMaxima));
}

std::string first(const std::string& ascii, int width) {
    return width <= 0 ? std::string() : ascii.substr(0, static_cast<std::size_t>(width));
}

// The general steps, through the functions that keep walking UTF-8.
std::string campoTextoBySteps(std::string_view text, int width) {
    const std::string s =
        SoCaracteresValidos(RemoveAcentos(Trim(UpperCase(RemoveAcentos(blank(text, false))))));
    return "\"" + (EstaVazio(s) ? std::string(fill(width), ' ') : first(s, width)) + "\"";
}

std::string limpaTextoBySteps(std::string_view text) {
    return Trim(UpperCase(RemoveAcentos(blank(text, true))));
}

std::string zerosEsquerdaBySteps(int width, std::string_view text) {
    const std::string cut = first(Trim(limpaTextoBySteps(text)), width);
    return std::string(fill(width) > cut.size() ? fill(width) - cut.size() : 0, '0') + cut;
}

TEST(TextoAscii, EveryAsciiTextGivesWhatTheGeneralStepsGive) {
    std::mt19937 rng(7);
    // Every ASCII byte can occur; blanks, controls and the signs the steps treat apart more often.
    const std::string frequent = std::string("  \t\r\n\x01-'\"\\/,.$_aZ09", 20) + std::string(1, '\0');
    const int widths[] = {INT_MIN, -1, 0, 1, 2, 3, 5, 8, 40, kLarguraMaxima + 1, INT_MAX};
    for (int i = 0; i < 5000; ++i) {
        std::string t;
        const int n = static_cast<int>(rng() % 24);
        for (int k = 0; k < n; ++k)
            t.push_back(rng() % 2 ? frequent[rng() % frequent.size()] : static_cast<char>(rng() % 128));
        const int w = widths[rng() % std::size(widths)];
        SCOPED_TRACE(testing::PrintToString(t) + " / " + std::to_string(w));
        ASSERT_EQ(CampoTexto(t, w), campoTextoBySteps(t, w));
        ASSERT_EQ(LimpaTexto(t), limpaTextoBySteps(t));
        ASSERT_EQ(ZerosEsquerda(w, t), zerosEsquerdaBySteps(w, t));
        bool lossy = true;
        ASSERT_EQ(ToWindows1252(t, &lossy), t);
        ASSERT_FALSE(lossy);
    }
}

// Text with accented letters, other characters outside ASCII and malformed bytes walks the characters
// once in CampoTexto; its results must be those of the general steps too.
TEST(TextoAscii, EveryOtherTextGivesWhatTheGeneralStepsGive) {
    std::mt19937 rng(11);
    const std::string pieces[] = {"á",  "Ç",  "ç",    "õ",    "Ñ",        "ÿ",    "Ý",        "ß", "€", "ª",
                                  "º",  "°",  "\xC3", "\xA7", "\xE2\x82", "\xFF", "\xC0\xAF", " ", "-", "'",
                                  "\r", "\t", "/",    "a",    "Z",        "9",    ",",        "."};
    const int widths[] = {INT_MIN, -1, 0, 1, 2, 3, 5, 8, 40, kLarguraMaxima + 1, INT_MAX};
    for (int i = 0; i < 5000; ++i) {
        std::string t;
        const int n = static_cast<int>(rng() % 16);
        for (int k = 0; k < n; ++k)
            t += pieces[rng() % std::size(pieces)];
        const int w = widths[rng() % std::size(widths)];
        SCOPED_TRACE(testing::PrintToString(t) + " / " + std::to_string(w));
        ASSERT_EQ(CampoTexto(t, w), campoTextoBySteps(t, w));
    }
    // Where a character outside the SIM set stops the trim and then goes.
    EXPECT_EQ(CampoTexto("€ Ação ", 10), "\" ACAO\"");
    EXPECT_EQ(CampoTexto(" ação-é ", 3), "\"ACA\"");
    EXPECT_EQ(CampoTexto("\xC3-\xA7"
                         "a",
                         5),
              "\"CA\"");
    EXPECT_EQ(CampoTexto("ª º", 4), "\"    \"");
}

// Where the order of the steps shows: blanks are trimmed before the characters outside the SIM set
// are dropped, so a blank next to a dropped sign stays.
TEST(TextoAscii, OrderOfTheSteps) {
    struct Case {
        std::string input;
        int width;
        std::string campo;
        std::string limpa;
    };
    const Case cases[] = {
        {" ,ab, ", 10, "\"AB\"", ",AB,"},
        {"a ,", 5, "\"A \"", "A ,"},
        {",,,", 2, "\"  \"", ",,,"},
        {"\t-\t", 3, "\"   \"", ""},
        {"a\"b'c\\d", 10, "\"A B C D\"", "A B C D"},
        {"x\ry/z", 5, "\"X Y/Z\"", "X Y Z"},
        {std::string("\0a\x01"
                     "b",
                     4),
         5, "\"AB\"",
         std::string("A\x01"
                     "B")},
        {"abc-def", 4, "\"ABCD\"", "ABCDEF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CampoTexto(c.input, c.width), c.campo) << testing::PrintToString(c.input);
        EXPECT_EQ(LimpaTexto(c.input), c.limpa) << testing::PrintToString(c.input);
    }
    EXPECT_EQ(ZerosEsquerda(5, " 1-2 "), "00012");
    EXPECT_EQ(ZerosEsquerda(3, "1/2"), "1 2");
    EXPECT_EQ(ZerosEsquerda(2, "12345"), "12");
}

}  // namespace
}  // namespace simce
