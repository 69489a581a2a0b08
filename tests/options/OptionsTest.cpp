// SPDX-License-Identifier: Proprietary
// The option parser shared by simce, its verbs and simce-bench: what it accepts, what it refuses
// and with which text.
#include <gtest/gtest.h>

#include <cstdint>

#include "options/Options.h"

namespace simce::options {
namespace {

using Args = std::vector<std::string>;

// The constructor takes the arguments, the names that take a value, the names that are flags and,
// last, how many positional words may appear.
TEST(Options, ValuesFlagsAndPositionalWords) {
    // "--vazio=" gives an empty value, which is different from "home", an option that was never
    // given and so has no value at all.
    const Options o({"--saida", "/x", "--zip", "--grupos=BAS,ORC", "caminho", "--vazio="},
                    {"saida", "grupos", "vazio", "home"}, {"zip", "help"}, 1);
    EXPECT_EQ(o.value("saida"), "/x");
    EXPECT_EQ(o.value("grupos"), "BAS,ORC");
    EXPECT_EQ(o.value("vazio"), "");
    EXPECT_FALSE(o.value("home").has_value());
    EXPECT_TRUE(o.flag("zip"));
    EXPECT_FALSE(o.flag("help"));
    EXPECT_EQ(o.positional(), Args{"caminho"});
    // The option before asked for a value, so a word that looks like an option is that value.
    EXPECT_EQ(Options({"--saida", "--zip"}, {"saida"}, {"zip"}).value("saida"), "--zip");
}

// Every case must throw UsageError with exactly the text given. A case that parses without
// throwing is reported as accepted, with its first argument.
TEST(Options, UsageErrorsAndTheirTexts) {
    struct Case {
        Args args;
        std::size_t positionalLimit;
        std::string text;
    };
    // A value may come after "=" or as the next word; either way the message names only the
    // option. A repeat is refused even when the two uses differ in form, and a flag refuses any
    // "=value".
    const std::vector<Case> cases = {
        {{"--nope", "1"}, 0, "opção desconhecida: --nope"},
        {{"--nope=1"}, 0, "opção desconhecida: --nope"},
        {{"--"}, 0, "opção desconhecida: --"},
        {{"--saida"}, 0, "falta o valor de --saida"},
        {{"--saida", "a", "--saida=b"}, 0, "opção repetida: --saida"},
        {{"--zip", "--zip"}, 0, "opção repetida: --zip"},
        {{"--zip=1"}, 0, "a opção --zip não recebe valor"},
        {{"solto"}, 0, "argumento inesperado: solto"},
        {{"um", "dois"}, 1, "argumento inesperado: dois"},
    };
    for (const Case& c : cases) {
        try {
            // The object is built only for its exception; "saida" takes a value, "zip" is a flag,
            // and the positional limit comes from the case.
            Options(c.args, {"saida"}, {"zip"}, c.positionalLimit);
            ADD_FAILURE() << "accepted: " << c.args.front();
        } catch (const UsageError& e) {
            EXPECT_EQ(std::string(e.what()), c.text);
        }
    }
}

TEST(Options, RequiredValuesAndNumbers) {
    const Options o({"--scales", "1,10,30", "--fresh", "--repeats", "7", "--year", " 2026"},
                    {"scales", "repeats", "out", "year"}, {"fresh"});
    EXPECT_EQ(NumberList(*o.value("scales"), 1, 1000), (std::vector<int>{1, 10, 30}));
    EXPECT_EQ(o.number("repeats", 1, 100), 7);
    // With a fallback, an absent option gives that fallback (5). Without one, at 395, absence is a
    // usage error, as it is for required().
    EXPECT_EQ(o.number("out", 1, 100, 5), 5);
    EXPECT_EQ(o.required("repeats"), "7");
    EXPECT_TRUE(o.flag("fresh"));
    EXPECT_THROW(o.required("out"), UsageError);
    EXPECT_THROW(o.number("out", 1, 100), UsageError);
    // "1,10,30" is a list, not one number. The value 7 is refused once the lower bound (8) is
    // above it.
    EXPECT_THROW(o.number("scales", 1, 100), UsageError);
    EXPECT_THROW(o.number("repeats", 8, 100), UsageError);
    EXPECT_THROW(o.number("year", 2000, 2099), UsageError) << "a blank is not a digit";
}

// WholeNumber reports failure as an empty optional rather than by throwing. It accepts the full
// uint64 range and rejects values too big for int, signs, blanks and exponents.
TEST(Options, WholeNumbersAreDigitsOnlyAndFitTheirType) {
    EXPECT_EQ(WholeNumber<int>("0"), 0);
    EXPECT_EQ(WholeNumber<int>("2026"), 2026);
    EXPECT_EQ(WholeNumber<std::uint64_t>("18446744073709551615"), UINT64_MAX);
    for (const char* bad : {"", "-3", "+3", " 5", "5 ", "1e3", "abc", "99999999999"})
        EXPECT_FALSE(WholeNumber<int>(bad).has_value()) << bad;
    EXPECT_FALSE(WholeNumber<std::uint64_t>("99999999999999999999999").has_value());
}

TEST(Options, Lists) {
    // SplitList trims blanks and tabs and drops empty items. NumberList is stricter: an empty
    // item, a value outside 1..1000, a letter or a blank next to a comma all throw.
    EXPECT_EQ(SplitList(" 101, 601 ,,\t"), (Args{"101", "601"}));
    EXPECT_EQ(SplitList(""), Args{});
    for (const char* list : {"", "1,", ",1", "1,,2", "0", "1001", "a", "1 ,2"})
        EXPECT_THROW(NumberList(list, 1, 1000), UsageError) << list;
}

}  // namespace
}  // namespace simce::options
