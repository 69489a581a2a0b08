// SPDX-License-Identifier: Proprietary
// The exact decimal and the amounts in cents: text both ways, rounding to cents half away from zero
// for every scale a NUMERIC column of the accounting database has (0 to 4), with either sign.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "funcoes/Decimal.h"
#include "funcoes/Funcoes.h"

using namespace simce;

namespace {

TEST(Centavos, RoundsHalfAwayFromZeroOnEveryScale) {
    struct Case {
        Decimal value;
        std::int64_t cents;
    };
    const Case cases[] = {
        // scale 0 and 1: whole and tenths only gain zeros
        {{0, 0}, 0},
        {{7, 0}, 700},
        {{-7, 0}, -700},
        {{15, 1}, 150},
        {{-15, 1}, -150},
        // scale 2: as stored
        {{12345, 2}, 12345},
        {{-1, 2}, -1},
        // scale 3: the third decimal decides, 5 goes away from zero
        {{2675, 3}, 268},
        {{2674, 3}, 267},
        {{-2675, 3}, -268},
        {{-2674, 3}, -267},
        {{5, 3}, 1},
        {{-5, 3}, -1},
        {{4, 3}, 0},
        {{-4, 3}, 0},
        {{9995, 3}, 1000},
        // scale 4: two dropped digits, half is exactly 50
        {{12350, 4}, 124},
        {{12349, 4}, 123},
        {{-12350, 4}, -124},
        {{-12349, 4}, -123},
        {{50, 4}, 1},
        {{-49, 4}, 0},
        {{999950, 4}, 10000},
        // a negative scale multiplies
        {{3, -2}, 30000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Centavos(c.value), c.cents) << c.value.units << "e-" << c.value.scale;
}

TEST(Centavos, AgreeWithFormataValorOnTheSameDecimal) {
    // The cents of an amount and its two-decimal text are one rounding, not two.
    for (int scale = 0; scale <= 4; ++scale) {
        for (std::int64_t units = -20005; units <= 20005; units += 7) {
            const Decimal d{units, scale};
            const std::optional<Decimal> text = Decimal::parse(FormataValor(d, 2));
            ASSERT_TRUE(text.has_value());
            EXPECT_EQ(Centavos(d), text->units) << units << "e-" << scale;
        }
    }
}

TEST(EmReais, WholeCentsAsAnAmount) {
    EXPECT_EQ(EmReais(12345), 123.45);
    EXPECT_EQ(EmReais(-1), -0.01);
    EXPECT_EQ(EmReais(0), 0.0);
}

TEST(PotenciaDez, EveryPowerThatFits) {
    std::int64_t expected = 1;
    for (int n = 0; n <= 18; ++n) {
        EXPECT_EQ(PotenciaDez(n), expected) << n;
        if (n < 18) expected *= 10;
    }
    EXPECT_THROW(PotenciaDez(19), std::out_of_range);
    EXPECT_THROW(PotenciaDez(-1), std::out_of_range);
}

TEST(DecimalText, ScalesZeroToFourAndBothSigns) {
    struct Case {
        Decimal value;
        std::string text;
    };
    const Case cases[] = {
        {{0, 0}, "0"},
        {{5, 0}, "5"},
        {{-5, 0}, "-5"},
        {{0, 1}, "0.0"},
        {{-5, 1}, "-0.5"},
        {{123, 1}, "12.3"},
        {{0, 2}, "0.00"},
        {{5, 2}, "0.05"},
        {{-5, 2}, "-0.05"},
        {{-12345, 2}, "-123.45"},
        {{5, 3}, "0.005"},
        {{-1000, 3}, "-1.000"},
        {{1, 4}, "0.0001"},
        {{-123456, 4}, "-12.3456"},
        {{0, -2}, "0"},
        {{-7, -2}, "-700"},
        {{INT64_MIN, 0}, "-9223372036854775808"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value.toString(), c.text) << c.value.units << "e-" << c.value.scale;
}

TEST(DecimalParse, AcceptsPlainDecimalTextOnly) {
    struct Case {
        const char* text;
        std::optional<Decimal> value;
    };
    const Case cases[] = {
        {"-123.45", Decimal{-12345, 2}},
        {"+7", Decimal{7, 0}},
        {"7.", Decimal{7, 0}},
        {".5", Decimal{5, 1}},
        {"0.0000", Decimal{0, 4}},
        {"-0.005", Decimal{-5, 3}},
        {"123456789012345678", Decimal{123456789012345678, 0}},
        {"1234567890123456789", std::nullopt},  // 19 digits do not fit every value of 64 bits
        {"", std::nullopt},
        {"-", std::nullopt},
        {".", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1,5", std::nullopt},
        {" 1", std::nullopt},
        {"1e3", std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<Decimal> got = Decimal::parse(c.text);
        ASSERT_EQ(got.has_value(), c.value.has_value()) << c.text;
        if (got) {
            EXPECT_EQ(got->units, c.value->units) << c.text;
            EXPECT_EQ(got->scale, c.value->scale) << c.text;
            EXPECT_EQ(Decimal::parse(got->toString())->units, got->units) << c.text;
        }
    }
}

}  // namespace
