// SPDX-License-Identifier: Proprietary
// Number formatting. The rounding is defined on text: the double's exact binary value is written
// with 18 significant digits (half away from zero), and that text is rounded to the decimals, half
// away from zero. Each comment gives the exact binary value and the 18-digit intermediate.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "funcoes/Funcoes.h"

namespace simce {
namespace {

struct ValueCase {
    double value;
    int decimals;
    std::string expected;
};

TEST(FormataValor, RoundsThe18DigitTextHalfAwayFromZero) {
    const ValueCase cases[] = {
        {1234.5, 2, "1234.50"},  // exact
        {0, 2, "0.00"},
        // -0.004 = -0.00400000000000000008326...; 18 digits: -0.00400000000000000000;
        // to 2 decimals the magnitude rounds to 0 but the sign stays
        {-0.004, 2, "-0.00"},
        // 0.125 is exact; the dropped digit is 5: away from zero
        {0.125, 2, "0.13"},
        {-0.125, 2, "-0.13"},
        // 2.675 = 2.67499999999999982236...; 18 digits: 2.67499999999999982 -> 2.67
        {2.675, 2, "2.67"},
        // 1.005 = 1.00499999999999989341...; 18 digits: 1.00499999999999989 -> 1.00
        {1.005, 2, "1.00"},
        // 0.285 = 0.284999999999999975575...; 18 digits: 0.284999999999999976 -> 0.28
        {0.285, 2, "0.28"},
        // 99.995 = 99.9950000000000045474...; 18 digits: 99.9950000000000045 -> carries to 100.00
        {99.995, 2, "100.00"},
        // 9.995 = 9.99499999999999921840...; 18 digits: 9.99499999999999922 -> 9.99
        {9.995, 2, "9.99"},
        // 1.15 = 1.14999999999999991118...; 18 digits: 1.14999999999999991 -> 1.1
        {1.15, 1, "1.1"},
        // halves with no decimals go away from zero
        {0.5, 0, "1"},
        {-2.5, 0, "-3"},
        {2.4, 0, "2"},
        // 1e15 + 0.005: the spacing of doubles there is 0.125, so the sum is 1e15 exactly;
        // 18 digits: 1000000000000000.00
        {1e15 + 0.005, 2, "1000000000000000.00"},
        // 1e15 + 0.125 is exact with 19 digits, 1000000000000000.125; the 18-digit step meets a
        // 5 and goes away from zero: 1000000000000000.13 (a half-to-even step would give .12)
        {1e15 + 0.125, 2, "1000000000000000.13"},
        {1e15 + 0.125, 3, "1000000000000000.130"},
        // 0.1 + 0.2 = 0.30000000000000004440892...; 18 digits: 0.300000000000000044
        {0.1 + 0.2, 17, "0.30000000000000004"},
        {0.1 + 0.2, 18, "0.300000000000000044"},
        // 1/3 = 0.33333333333333331482961...; 18 digits: 0.333333333333333315
        {1.0 / 3, 18, "0.333333333333333315"},
        // decimals are limited to 0..18: 0.1 = 0.1000000000000000055511...; 18 digits:
        // 0.100000000000000006
        {0.1, 25, "0.100000000000000006"},
        {1.5, -1, "2"},
        // large values: fixed notation always
        {1e20, 2, "100000000000000000000.00"},  // exact
        // -9.99e17 is exact (7804687500000000 * 128): 18 digits -999000000000000000
        {-9.99e17, 2, "-999000000000000000.00"},
        // 2^70 = 1180591620717411303424 (22 digits); 18 digits: 118059162071741130|3424 -> down
        {1180591620717411303424.0, 2, "1180591620717411300000.00"},
        // 123456789012345678901 is stored as 123456789012345683968; 18 digits:
        // 123456789012345683|968 -> up: 123456789012345684000
        {123456789012345678901.0, 2, "123456789012345684000.00"},
        // tiny values
        {5e-324, 2, "0.00"},
        {-5e-324, 2, "-0.00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormataValor(c.value, c.decimals), c.expected) << c.value << " / " << c.decimals;
}

TEST(FormataValor, HugeValuesKeepOnly18SignificantDigits) {
    // 1e300 = 1000000000000000052504760255...; 18 digits: 100000000000000005|2... -> down; the
    // other 283 integer digits are zeros.
    EXPECT_EQ(FormataValor(1e300, 2), "100000000000000005" + std::string(283, '0') + ".00");
    // The largest double, 179769313486231570814527...(309 digits); 18 digits: ...570|8 -> up.
    EXPECT_EQ(FormataValor(std::numeric_limits<double>::max(), 0),
              "179769313486231571" + std::string(291, '0'));
}

TEST(FormataValor, NotANumberAndInfinityAreNamed) {
    EXPECT_EQ(FormataValor(std::nan(""), 2), "NAN");
    EXPECT_EQ(FormataValor(std::numeric_limits<double>::infinity(), 2), "INF");
    EXPECT_EQ(FormataValor(-std::numeric_limits<double>::infinity(), 2), "-INF");
}

TEST(FormataValor, NegativeZeroIsZero) {
    EXPECT_EQ(FormataValor(-0.0, 2), "0.00");
}

TEST(Arredonda, ReadsBackTheRoundedText) {
    EXPECT_EQ(Arredonda(2.675, 2), 2.67);
    EXPECT_EQ(Arredonda(0.125, 2), 0.13);
    EXPECT_EQ(Arredonda(99.995, 2), 100.0);
    EXPECT_EQ(Arredonda(-2.5, 0), -3.0);
    EXPECT_EQ(Arredonda(1234.5678, 3), 1234.568);
    const double negativeZero = Arredonda(-0.004, 2);
    EXPECT_EQ(negativeZero, 0.0);
    EXPECT_TRUE(std::signbit(negativeZero));  // "-0.00" read back
    EXPECT_TRUE(std::isnan(Arredonda(std::nan(""), 2)));
    EXPECT_EQ(Arredonda(std::numeric_limits<double>::infinity(), 2), std::numeric_limits<double>::infinity());
}

TEST(FormataValorDecimal, ExactDigits) {
    struct Case {
        Decimal value;
        int decimals;
        std::string expected;
    };
    const Case cases[] = {
        {{2675, 3}, 2, "2.68"},  // exact 2.675: the dropped 5 goes up (the double is below it)
        {{1234500, 3}, 2, "1234.50"},
        {{-4, 3}, 2, "-0.00"},  // same sign rule as the double form
        {{0, 2}, 2, "0.00"},
        {{5, 0}, 2, "5.00"},
        {{5, -3}, 2, "5000.00"},  // units times 10^3
        {{-125, 3}, 2, "-0.13"},
        {{999995, 4}, 2, "100.00"},
        {{INT64_MIN, 2}, 2, "-92233720368547758.08"},
        {{INT64_MIN, 2}, 0, "-92233720368547758"},
        {{INT64_MAX, 18}, 2, "9.22"},
        {{INT64_MAX, 0}, 1, "9223372036854775807.0"},
        {{12345, 2}, 25, "123.450000000000000000"},  // decimals limited to 18
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormataValor(c.value, c.decimals), c.expected) << c.value.units << "e-" << c.value.scale;
}

// For values that carry no more decimals than asked (and fit a double's 15 safe digits) the two
// forms agree digit for digit.
TEST(FormataValorDecimal, AgreesWithTheDoubleForm) {
    for (std::int64_t cents = -100000; cents <= 100000; ++cents)
        ASSERT_EQ(FormataValor(Decimal{cents, 2}, 2), FormataValor(static_cast<double>(cents) / 100.0, 2))
            << cents;

    std::mt19937_64 rng(20160131);
    for (int i = 0; i < 20000; ++i) {
        const int digits = 1 + static_cast<int>(rng() % 15);
        std::int64_t limit = 1;
        for (int k = 0; k < digits; ++k)
            limit *= 10;
        std::int64_t units = static_cast<std::int64_t>(rng() % static_cast<std::uint64_t>(limit));
        if (rng() & 1) units = -units;
        const int scale = static_cast<int>(rng() % 5);
        const int extra = 15 - digits > 0 ? static_cast<int>(rng() % (16 - digits)) : 0;
        const int decimals = scale + extra;
        constexpr double kPowers[] = {1, 10, 100, 1000, 10000};
        const double asDouble = static_cast<double>(units) / kPowers[scale];  // both exact, one rounding
        ASSERT_EQ(FormataValor(Decimal{units, scale}, decimals), FormataValor(asDouble, decimals))
            << units << "e-" << scale << " / " << decimals;
    }
}

TEST(DecimalMembers, TextDoubleAndFromDouble) {
    EXPECT_EQ((Decimal{12345, 2}.toString()), "123.45");
    EXPECT_EQ((Decimal{-5, 3}.toString()), "-0.005");
    EXPECT_EQ((Decimal{7, 0}.toString()), "7");
    EXPECT_EQ((Decimal{7, -2}.toString()), "700");
    EXPECT_EQ((Decimal{0, 2}.toString()), "0.00");
    EXPECT_EQ((Decimal{INT64_MIN, 4}.toString()), "-922337203685477.5808");
    EXPECT_EQ((Decimal{12345, 2}.toDouble()), 123.45);
    EXPECT_EQ((Decimal{-1, 1}.toDouble()), -0.1);
    EXPECT_EQ((Decimal{7, -2}.toDouble()), 700.0);

    // fromDouble rounds like FormataValor: 2.675 -> 267 cents, 0.125 -> 13 cents.
    const Decimal a = Decimal::fromDouble(2.675, 2);
    EXPECT_EQ(a.units, 267);
    EXPECT_EQ(a.scale, 2);
    EXPECT_EQ(Decimal::fromDouble(0.125, 2).units, 13);
    EXPECT_EQ(Decimal::fromDouble(-1234.5, 0).units, -1235);
    EXPECT_EQ(Decimal::fromDouble(9.2e18, 0).units, 9200000000000000000);
    EXPECT_THROW(Decimal::fromDouble(9.3e18, 0), std::out_of_range);
    EXPECT_THROW(Decimal::fromDouble(1e17, 2), std::out_of_range);
    EXPECT_THROW(Decimal::fromDouble(std::nan(""), 2), std::out_of_range);
    EXPECT_THROW(Decimal::fromDouble(1.0, 19), std::out_of_range);
    EXPECT_THROW(Decimal::fromDouble(1.0, -1), std::out_of_range);
}

TEST(ValorMascara, TheThreeMasksInUse) {
    struct Case {
        const char* mask;
        double value;
        std::string expected;
    };
    const Case cases[] = {
        {"###.###.##0,00", 1234567.891, "  1.234.567,89"},
        // "-123,45": the walk puts a "." after the sign ("-.123,45"), step 6 turns "-." into " -"
        {"###.###.##0,00", -123.45, "       -123,45"},
        {"###.###.##0,00", -123456.78, "   -123.456,78"},
        {"###.###.##0,00", -1234.5, "     -1.234,50"},
        {"###.###.##0,00", 0.005, "          0,01"},
        {"###.###.##0,00", -0.004, "         -0,00"},
        {"###.###.##0,00", 0, "          0,00"},
        {"##0,00", 0, "  0,00"},
        {"##0,00", 12.5, " 12,50"},
        // more digits than the mask: no dots where the mask has none, no padding
        {"##0,00", 1234.567, "1234,57"},
        {"###.###.###.##0,00", -1234567890.5, " -1.234.567.890,50"},
        // rounds up to 1000000000000,00: the mask runs out of "#" before the last group
        {"###.###.###.##0,00", 999999999999.999, "1000.000.000.000,00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ValorMascara(c.mask, c.value), c.expected) << c.mask << " " << c.value;
    EXPECT_EQ(ValorMascara("##0,00", std::nan("")), "   NAN");
}

}  // namespace
}  // namespace simce
