// SPDX-License-Identifier: Proprietary
// Day arithmetic for the data generator (proleptic Gregorian calendar).
#pragma once

#include "funcoes/Date.h"

namespace simce::devdb {

// Gregorian rule: 2024 and 2000 are leap years, 1900 is not.
inline bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

inline int DaysInMonth(int year, int month) {
    // month must be 1 to 12, since it indexes kDays as month - 1; only February depends on the
    // year.
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Days since 1970-01-01 (negative before).
inline long DayNumber(const Date& d) {
    // Years are counted from March, so the leap day falls at the end of a counted year; January
    // 2026 counts as year 2025.
    const int y = d.year - (d.month <= 2 ? 1 : 0);
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    // Day of the year counted from 1 March: March gives 0, and January (month + 9 = 10) gives
    // (1530 + 2) / 5 = 306.
    const long doy = (153L * (d.month + (d.month > 2 ? -3 : 9)) + 2) / 5 + d.day - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 146097 is the number of days in 400 Gregorian years; subtracting 719468 makes 1970-01-01
    // come out as 0.
    return era * 146097 + doe - 719468;
}

// The inverse of DayNumber: FromDayNumber(0) is 1970-01-01 and FromDayNumber(-1) is 1969-12-31.
inline Date FromDayNumber(long z) {
    z += 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
    return Date{year, month, day};
}

inline Date AddDays(const Date& d, long days) {
    return FromDayNumber(DayNumber(d) + days);
}

// 0 Sunday ... 6 Saturday.
inline int DayOfWeek(const Date& d) {
    const long n = DayNumber(d);  // 1970-01-01 was a Thursday
    // Adding 11 keeps the result in 0 to 6 for negative day numbers: n = 0 gives 4 (Thursday), n =
    // -1 gives 3.
    return static_cast<int>(((n % 7) + 11) % 7);
}

inline bool IsWeekend(const Date& d) {
    const int w = DayOfWeek(d);
    return w == 0 || w == 6;
}

// The same day or the next working day (Monday to Friday).
inline Date WorkingDayFrom(const Date& d) {
    // A Saturday moves two days, to Monday; a weekday comes back unchanged.
    Date x = d;
    while (IsWeekend(x))
        x = AddDays(x, 1);
    return x;
}

inline Date LastDayOfMonth(int year, int month) {
    return Date{year, month, DaysInMonth(year, month)};
}

}  // namespace simce::devdb
