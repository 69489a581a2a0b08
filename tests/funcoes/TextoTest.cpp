// SPDX-License-Identifier: Proprietary
// Text fields and small text utilities. Expected values follow the steps of each function by hand.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "funcoes/Funcoes.h"

namespace simce {
namespace {

struct TextCase {
    std::string input;
    int width;
    std::string expected;
};

TEST(CampoTexto, CleansUppercasesCutsAndQuotes) {
    const TextCase cases[] = {
        // apostrophe -> space, hyphen deleted, accents removed, upper case
        {"São João-D'Oeste", 20, "\"SAO JOAOD OESTE\""},
        // empty: width blanks between the quotes
        {"", 3, "\"   \""},
        // only characters outside the allowed set: also blanks
        {"ºª", 5, "\"     \""},
        // the hyphen is deleted before filtering, so it never reaches the field
        {"12-345", 5, "\"12345\""},
        // trimming happens before the filter: the space after º survives
        {"º ABC", 10, "\" ABC\""},
        {"  abc  ", 10, "\"ABC\""},
        // tab and ordinal sign are dropped by the filter; the tab is inside, so trim keeps it first
        {"Ação nº 5\tX", 20, "\"ACAO N 5X\""},
        // CR becomes a space, LF is only dropped by the filter
        {"A\rB", 5, "\"A B\""},
        {"A\nB", 5, "\"AB\""},
        // double quotes become spaces (and the trailing one is trimmed away)
        {"O \"Rei\"", 10, "\"O  REI\""},
        // backslash becomes a space although it is an allowed sign; ':' is not allowed
        {"C:\\X", 10, "\"C X\""},
        // the other allowed signs pass
        {"a/b_(c)$@%&.", 20, "\"A/B_(C)$@%&.\""},
        // cut to width: width is a maximum, nothing is filled
        {"ABCDEF", 3, "\"ABC\""},
        {"AB", 5, "\"AB\""},
        // the cut may end in a space of the value
        {"AB CD", 3, "\"AB \""},
        // letters outside the accent table are dropped after trimming, so the blanks between
        // them stay; lower-case accented letters are mapped before upper-casing
        {"çÇ Ÿß Æ", 10, "\"CC  \""},
        // a malformed byte is one character outside the allowed set
        {"A\xFF"
         "B",
         5, "\"AB\""},
        // width 0 or negative: nothing between the quotes
        {"ABC", 0, "\"\""},
        {"ABC", -5, "\"\""},
        {"", -1, "\"\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CampoTexto(c.input, c.width), c.expected) << c.input << " / " << c.width;
}

TEST(CampoTexto, BlankFillingIsBoundedForHugeWidths) {
    const std::string field = CampoTexto("", INT_MAX);
    EXPECT_EQ(field.size(), static_cast<std::size_t>(kLarguraMaxima) + 2);
    EXPECT_EQ(field.find_first_not_of(' ', 1), field.size() - 1);
    EXPECT_EQ(CampoTexto("abc", INT_MAX), "\"ABC\"");
}

TEST(LimpaTexto, BlanksSlashKeepsOtherCharacters) {
    const std::pair<std::string, std::string> cases[] = {
        {"São João-D'Oeste/Norte", "SAO JOAOD OESTE NORTE"},
        {"nº 5", "Nº 5"},  // no filter: the ordinal sign stays, only a-z change case
        {"\tabc\t", "ABC"},
        {"a\\b\"c\rd", "A B C D"},
        {"--", ""},
        {"", ""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(LimpaTexto(in), out) << in;
}

TEST(SoCaracteresValidos, KeepsOnlyTheSimCharacters) {
    EXPECT_EQ(SoCaracteresValidos("abcABC123 /\\-_()$@%&.!?,;:ºª\n\tÁ\"'#*+=<>[]{}|~^`"),
              "ABC123 /\\-_()$@%&.");
    EXPECT_EQ(SoCaracteresValidos(""), "");
    EXPECT_EQ(SoCaracteresValidos("\xC3\x28\xFF"), "(");  // malformed bytes go, the '(' stays
}

TEST(RemoveAcentos, MapsEveryLetterOfTheTableAndNothingElse) {
    const std::pair<std::string, std::string> groups[] = {
        {"áâãàäå", "aaaaaa"}, {"ÁÂÃÀÄÅ", "AAAAAA"}, {"éêèë", "eeee"},   {"ÉÊÈË", "EEEE"},
        {"íîìï", "iiii"},     {"ÍÎÌÏ", "IIII"},     {"óôõòö", "ooooo"}, {"ÓÔÕÒÖ", "OOOOO"},
        {"úûùü", "uuuu"},     {"ÚÛÙÜ", "UUUU"},     {"ç", "c"},         {"Ç", "C"},
        {"ñ", "n"},           {"Ñ", "N"},           {"ýÿ", "yy"},       {"Ý", "Y"},
    };
    for (const auto& [in, out] : groups)
        EXPECT_EQ(RemoveAcentos(in), out) << in;
    // Neighbours not in the table stay as they are, combining marks included.
    for (const char* same :
         {"Ÿ", "ß", "Æ", "æ", "Ø", "ø", "Ð", "Þ", "þ", "ð", "×", "÷", "e\xCC\x81", "€", "abc"})
        EXPECT_EQ(RemoveAcentos(same), same) << same;
    // Malformed bytes are copied unchanged.
    EXPECT_EQ(RemoveAcentos("\xFF"
                            "á\xC3"),
              "\xFF"
              "a\xC3");
}

TEST(EstaVazio, OnlyCode32CountsAsBlank) {
    EXPECT_TRUE(EstaVazio(""));
    EXPECT_TRUE(EstaVazio("   "));
    EXPECT_FALSE(EstaVazio(" \t "));
    EXPECT_FALSE(EstaVazio(" a"));
    EXPECT_FALSE(EstaVazio("\xC2\xA0"));  // no-break space
}

TEST(ZerosEsquerda, CleansCutsLeftmostAndFills) {
    const TextCase cases[] = {
        {"12-345", 6, "012345"}, {"123", 2, "12"},   // the leftmost characters are kept
        {"", 5, "00000"},        {"ab", 4, "00AB"},  // letters are not removed, only upper-cased
        {" 12 ", 4, "0012"},     {"ção", 5, "00CAO"},
        {"1/2", 3, "1 2"},  // LimpaTexto turns the slash into a space
        {"123", 0, ""},          {"1", -3, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZerosEsquerda(c.width, c.input), c.expected) << c.input << " / " << c.width;
}

TEST(NumberTexts, SoNumerosPreencheZerosZerosDireitaNumeroZerosTextoLargura) {
    EXPECT_EQ(SoNumeros("A1B2-3"), "123");
    EXPECT_EQ(SoNumeros("abc"), "");
    EXPECT_EQ(SoNumeros("١٢٣"), "");  // only 0-9 are digits

    const TextCase preenche[] = {
        {"12", 5, "00012"}, {"123456", 3, "123456"}, {"", 2, "00"},
        {"ab", 3, "0ab"},   {"ção", 5, "00ção"},  // characters, not bytes, are counted
        {"12", -1, "12"},
    };
    for (const auto& c : preenche)
        EXPECT_EQ(PreencheZeros(c.input, c.width), c.expected) << c.input;

    const TextCase direita[] = {
        {"12", 5, "12000"}, {"12345", 2, "12"}, {"", 3, "000"},
        {"ção", 3, "ção"},  {"x", 0, ""},       {"x", -2, ""},
    };
    for (const auto& c : direita)
        EXPECT_EQ(ZerosDireita(c.width, c.input), c.expected) << c.input;

    const TextCase numero[] = {
        {"A1B2", 3, "012"}, {"12345", 3, "345"}, {"", 2, "00"}, {"12", 0, ""}, {"12", -4, ""},
    };
    for (const auto& c : numero)
        EXPECT_EQ(NumeroZeros(c.input, c.width), c.expected) << c.input;

    const TextCase largura[] = {
        {"ab", 4, "ab  "}, {"abcdef", 3, "abc"}, {"ção", 4, "ção "}, {"ab", 0, ""}, {"ab", -1, ""},
    };
    for (const auto& c : largura)
        EXPECT_EQ(TextoLargura(c.input, c.width), c.expected) << c.input;
}

TEST(DigitoModulo11, WeightsFromNPlusOneDownToTwo) {
    const std::pair<std::string, std::string> cases[] = {
        {"1234", "3"},    // 1*5+2*4+3*3+4*2 = 30; 300 mod 11 = 3
        {"12.3-4", "3"},  // only the digits count
        {"0", "0"},
        {"9", "4"},       // 9*2 = 18; 180 mod 11 = 4
        {"99", "0"},      // 9*3+9*2 = 45; 450 mod 11 = 10; 10 mod 10 = 0
        {"261533", "9"},  // 14+36+5+20+9+6 = 90; 900 mod 11 = 9
        {"", "0"},
        // 1000 ones: weights 1001 down to 2 sum to 501500; 5015000 mod 11 = 1
        {std::string(1000, '1'), "1"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(DigitoModulo11(in), out) << in.substr(0, 20);
}

TEST(SmallUtilities, SpacesRepeatsAndEnds) {
    EXPECT_EQ(TiraEspacos(" a b\tc "), "ab\tc");
    EXPECT_EQ(Espacos(3), "   ");
    EXPECT_EQ(Espacos(0), "");
    EXPECT_EQ(Espacos(-1), "");
    EXPECT_EQ(Espacos(255).size(), 255u);
    EXPECT_EQ(Espacos(256).size(), 255u);
    EXPECT_EQ(Espacos(INT_MAX).size(), 255u);
    EXPECT_EQ(Replica(3, "*"), "***");
    EXPECT_EQ(Replica(2, "ção"), "çç");  // the first character
    EXPECT_EQ(Replica(0, "x"), "");
    EXPECT_EQ(Replica(-1, "x"), "");
    EXPECT_EQ(Replica(2, ""), "");
    EXPECT_EQ(Replica(INT_MAX, "x").size(), static_cast<std::size_t>(kLarguraMaxima));
    EXPECT_EQ(Direita("abcdef", 2), "ef");
    EXPECT_EQ(Direita("ab", 5), "ab");
    EXPECT_EQ(Direita("ação", 2), "ão");
    EXPECT_EQ(Direita("ab\xFF", 1), "\xFF");
    EXPECT_EQ(Direita("abc", 0), "");
    EXPECT_EQ(Direita("abc", -1), "");
    EXPECT_EQ(Escolhe(true, "a", "b"), "a");
    EXPECT_EQ(Escolhe(false, "a", "b"), "b");
}

TEST(SmallUtilities, CaseAndTrims) {
    EXPECT_EQ(UpperCase("abcçz{ã"), "ABCçZ{ã");
    EXPECT_EQ(Maiusculas("abc"), "ABC");
    EXPECT_EQ(Trim("\t\r\n abc \x01"), "abc");
    EXPECT_EQ(Trim("\x7F"
                   "a"),
              "\x7F"
              "a");  // 127 is above 32
    EXPECT_EQ(Trim(" \t "), "");
    EXPECT_EQ(TrimEsquerdaEspacos("  a  "), "a  ");
    EXPECT_EQ(TrimEsquerdaEspacos("\ta"), "\ta");
    EXPECT_EQ(TrimEsquerdaEspacos("   "), "");
    EXPECT_EQ(TrimDireitaEspacos("  a  "), "  a");
    EXPECT_EQ(TrimDireitaEspacos("   "), " ");  // one character of an all-space text is kept
    EXPECT_EQ(TrimDireitaEspacos(""), "");
    EXPECT_EQ(TrimDireitaEspacos("a\t "), "a\t");
}

TEST(SubTexto, ClampsPositionAndNeverTakesNegativeCountAsWhole) {
    struct Case {
        int position, count;
        std::string expected;
    };
    const Case cases[] = {
        {2, 3, "bcd"}, {0, 3, "abc"}, {-5, 2, "ab"},
        {5, 10, "ef"}, {7, 1, ""},    {100, 1, ""},
        {2, -1, ""},   {2, 0, ""},    {INT_MIN, INT_MAX, "abcdef"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SubTexto("abcdef", c.position, c.count), c.expected) << c.position;
    EXPECT_EQ(SubTexto("ação", 2, 2), "çã");
}

TEST(Posicao, CountsCharactersAndMatchesOnlyWholeCharacters) {
    EXPECT_EQ(Posicao("cd", "abcdef"), 3);
    EXPECT_EQ(Posicao("x", "abc"), 0);
    EXPECT_EQ(Posicao("", "abc"), 0);
    EXPECT_EQ(Posicao("ão", "ação"), 3);
    EXPECT_EQ(Posicao("must have a value", "Field X must have a value"), 9);
    // Bytes of "€" (E2 82 AC) are not characters of it.
    EXPECT_EQ(Posicao("\x82", "€"), 0);
    EXPECT_EQ(Posicao("\xE2\x82", "€"), 0);
    EXPECT_EQ(Comprimento("ação"), 4);
    EXPECT_EQ(Comprimento("A\xFF"
                          "B"),
              3);
    EXPECT_EQ(Comprimento(""), 0);
}

}  // namespace
}  // namespace simce
