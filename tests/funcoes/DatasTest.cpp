// SPDX-License-Identifier: Proprietary
#include <gtest/gtest.h>

#include "funcoes/Date.h"
#include "funcoes/Funcoes.h"

namespace simce {
namespace {

// Years below 1000 are padded to four digits (987 gives "09871205"), and the empty date gives "0"
// in every form.
TEST(DateFields, EightSixAndTwoDigitsOrZeroForTheEmptyDate) {
    const Date jan31{2016, 1, 31};
    EXPECT_EQ(DataAAAAMMDD(jan31), "20160131");
    EXPECT_EQ(DataAAAAMM(jan31), "201601");
    EXPECT_EQ(DataAA(jan31), "16");
    EXPECT_EQ(DataAA(Date{2005, 3, 1}), "05");
    EXPECT_EQ(DataAAAAMMDD(Date{987, 12, 5}), "09871205");
    const Date empty;
    EXPECT_EQ(DataAAAAMMDD(empty), "0");  // not "00000000"
    EXPECT_EQ(DataAAAAMM(empty), "0");
    EXPECT_EQ(DataAA(empty), "0");
}

// A date can be written only if it is the empty date or a real calendar date with a year from 1000
// to 9999.
TEST(DataGravavel, FourDigitYearsAndTheEmptyDateOnly) {
    struct Case {
        Date date;
        bool gravavel;
    };
    const Case cases[] = {
        {Date{}, true},            // written "0"
        {Date{1000, 1, 1}, true},  // first four-digit year
        {Date{2026, 3, 15}, true},
        {Date{9999, 12, 31}, true},  // last day Firebird stores
        {Date{999, 12, 31}, false},  // "09991231": eight digits, but not the year typed
        {Date{202, 3, 15}, false},
        {Date{1, 1, 1}, false},
        {Date{10000, 1, 1}, false},  // nine digits
        {Date{-5, 1, 1}, false},
        {Date{2026, 2, 30}, false},  // not a calendar date
        {Date{2026, 13, 1}, false},
        {Date{2026, 0, 0}, false},  // only the all-zero date is the empty one
    };
    for (const Case& c : cases)
        EXPECT_EQ(DataGravavel(c.date), c.gravavel)
            << c.date.year << "-" << c.date.month << "-" << c.date.day;
}

// Months outside 1..12 give 0 rather than a day count.
TEST(UltimoDiaMes, MonthsAndLeapYears) {
    const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(UltimoDiaMes(m, 2015), days[m - 1]) << m;
    EXPECT_EQ(UltimoDiaMes(2, 1900), 28);  // divisible by 100, not by 400
    EXPECT_EQ(UltimoDiaMes(2, 2000), 29);  // divisible by 400
    EXPECT_EQ(UltimoDiaMes(2, 2016), 29);
    EXPECT_EQ(UltimoDiaMes(2, 2100), 28);
    EXPECT_EQ(UltimoDiaMes(12, 2016), 31);  // the next month is January of the next year
    EXPECT_EQ(UltimoDiaMes(0, 2016), 0);
    EXPECT_EQ(UltimoDiaMes(13, 2016), 0);
}

TEST(DateMembers, ValiditySerialAndBack) {
    EXPECT_TRUE((Date{2016, 2, 29}.isValid()));
    EXPECT_FALSE((Date{2015, 2, 29}.isValid()));
    EXPECT_FALSE((Date{1900, 2, 29}.isValid()));
    EXPECT_TRUE((Date{2000, 2, 29}.isValid()));
    EXPECT_FALSE((Date{2016, 13, 1}.isValid()));
    EXPECT_FALSE((Date{2016, 4, 31}.isValid()));
    EXPECT_FALSE(Date{}.isValid());
    EXPECT_TRUE(Date{}.isEmpty());

    // Serial 1 is 0001-01-01, so a serial counts days from that first day, and the empty date is
    // 0.
    EXPECT_EQ(Date{}.serial(), 0);
    EXPECT_EQ((Date{1, 1, 1}.serial()), 1);
    // 1969 whole years before 1970: 1969*365 + 477 leap days = 719162 days
    EXPECT_EQ((Date{1970, 1, 1}.serial()), 719163);
    // 2016-01-31 is 46*365 + 11 leap days (1972..2012) + 30 = 16831 days after 1970-01-01
    EXPECT_EQ((Date{2016, 1, 31}.serial()), 719163 + 16831);
    // Across February 2016 the serials jump by 2 because the 29th lies between the two dates.
    EXPECT_EQ((Date{2016, 3, 1}.serial()) - (Date{2016, 2, 28}.serial()), 2);
    EXPECT_EQ((Date{2015, 3, 1}.serial()) - (Date{2015, 2, 28}.serial()), 1);
    EXPECT_EQ((Date{2015, 2, 30}.serial()), 0);  // invalid dates have no serial

    EXPECT_EQ(Date::fromSerial(719163), (Date{1970, 1, 1}));
    EXPECT_TRUE(Date::fromSerial(0).isEmpty());
    // Zero, negative serials and any serial past 9999-12-31 all give the empty date.
    EXPECT_TRUE(Date::fromSerial(-5).isEmpty());
    EXPECT_EQ(Date::fromSerial((Date{9999, 12, 31}.serial())), (Date{9999, 12, 31}));
    EXPECT_TRUE(Date::fromSerial((Date{9999, 12, 31}.serial()) + 1).isEmpty());

    // Every day of 1899..2101 goes there and back, and consecutive days have consecutive serials.
    long previous = Date{1898, 12, 31}.serial();
    // The range 1899..2101 covers 1900 and 2100, which are not leap years, and 2000, which is;
    // ASSERT stops at the first failing day instead of reporting every later one.
    for (int y = 1899; y <= 2101; ++y)
        for (int m = 1; m <= 12; ++m)
            for (int d = 1; d <= UltimoDiaMes(m, y); ++d) {
                const Date date{y, m, d};
                const long s = date.serial();
                ASSERT_EQ(s, previous + 1) << y << "-" << m << "-" << d;
                ASSERT_EQ(Date::fromSerial(s), date);
                previous = s;
            }
}

// Both forms put the day first, with slashes for display and dots for the SQL literal; the empty
// date gives "" in both.
TEST(DateMembers, TextForms) {
    const Date d{2016, 1, 5};
    EXPECT_EQ(d.toDisplay(), "05/01/2016");
    EXPECT_EQ(d.toSqlLiteral(), "05.01.2016");
    EXPECT_EQ(Date{}.toDisplay(), "");
    EXPECT_EQ(Date{}.toSqlLiteral(), "");
}

// Three layouts are accepted, with a one- or two-digit day and month in the slash form; a blank,
// trailing text, a two-digit year, mixed separators, a day of 00 or three digits, or a date that
// does not exist gives no value.
TEST(DateMembers, Parse) {
    const Date jan31{2016, 1, 31};
    EXPECT_EQ(Date::parse("31/01/2016"), jan31);
    EXPECT_EQ(Date::parse("31.01.2016"), jan31);
    EXPECT_EQ(Date::parse("2016-01-31"), jan31);
    EXPECT_EQ(Date::parse("1/2/2016"), (Date{2016, 2, 1}));
    for (const char* bad :
         {"", "31/02/2016", "29/02/2015", "31/01/16", "31/01.2016", "31/01/2016x", "2016-13-01", "2016/01/31",
          "a1/01/2016", "00/01/2016", "31-01-2016", " 31/01/2016", "123/01/2016"})
        EXPECT_FALSE(Date::parse(bad).has_value()) << bad;
}

}  // namespace
}  // namespace simce
