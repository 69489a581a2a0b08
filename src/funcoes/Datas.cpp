// SPDX-License-Identifier: Proprietary
// The Date value and the date fields. Dates follow the proleptic Gregorian calendar.
#include <charconv>
#include <cstdlib>

#include "funcoes/Date.h"
#include "funcoes/Funcoes.h"

namespace simce {

namespace {

// Gregorian rule: a year divisible by 100 is leap only when divisible by 400, so 1900 is not leap
// and 2000 is.
bool isLeap(long year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Days from 1 March of year 0 based counting (the usual civil-from-days arithmetic), shifted so
// that 1 January of year 1 is day 1.
long daysFromCivil(long y, long m, long d) {
    // January and February count as the last months of the previous year, so the leap day falls at
    // the end of a counted year; 15 February 2024 is counted in year 2023.
    y -= m <= 2 ? 1 : 0;
    // Subtracting 399 first makes the division round down for negative years: y = -1 gives era -1,
    // not 0.
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    // Day of the year counted from 1 March as day 0; 1 January (m + 9 = 10) gives (1530 + 2) / 5 =
    // 306.
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe;
}

// kLastSerial is computed from this offset, so the two constants must stay in this order. The
// offset gives 1 January of year 1 the serial 1.
const long kSerialOffset = daysFromCivil(1, 1, 1) - 1;
const long kLastSerial = daysFromCivil(9999, 12, 31) - kSerialOffset;

// The width counts digits only, and the sign goes in front of the zeros: -5 at width 4 gives
// "-0005".
std::string padded(long long value, int width) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    if (static_cast<int>(digits.size()) < width)
        digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
    return value < 0 ? "-" + digits : digits;
}

// Only the empty date gives empty text; any other date is written as stored, even when it is not
// valid.
std::string withSeparator(const Date& d, char sep) {
    if (d.isEmpty()) return {};
    return padded(d.day, 2) + sep + padded(d.month, 2) + sep + padded(d.year, 4);
}

// Reads 1 to `maxDigits` digits from `text` at `pos`.
bool readNumber(std::string_view text, std::size_t& pos, std::size_t minDigits, std::size_t maxDigits,
                int& out) {
    // Stops at a non-digit or after maxDigits. The calls read at most four digits, which always
    // fit an int, so from_chars cannot fail here.
    std::size_t end = pos;
    while (end < text.size() && end - pos < maxDigits && text[end] >= '0' && text[end] <= '9')
        ++end;
    if (end - pos < minDigits) return false;
    std::from_chars(text.data() + pos, text.data() + end, out);
    pos = end;
    return true;
}

}  // namespace

int UltimoDiaMes(int month, int year) {
    switch (month) {
        case 1:
        case 3:
        case 5:
        case 7:
        case 8:
        case 10:
        case 12:
            return 31;
        case 4:
        case 6:
        case 9:
        case 11:
            return 30;
        case 2:
            return isLeap(year) ? 29 : 28;
        default:
            // The 0 makes isValid reject any day for a month outside 1..12.
            return 0;  // not a month
    }
}

bool Date::isValid() const {
    // The year range 1..9999 is the same range that fromSerial accepts.
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= UltimoDiaMes(month, year);
}

long Date::serial() const {
    // 0 is never the serial of a valid date, so it also stands for empty or invalid.
    if (!isValid()) return 0;
    return daysFromCivil(year, month, day) - kSerialOffset;
}

Date Date::fromSerial(long serial) {
    if (serial < 1 || serial > kLastSerial) return {};
    const long z = serial + kSerialOffset;
    // Floor division by the days of a 400-year era, as in daysFromCivil.
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    // Takes the leap days out of the day of the era before dividing by 365. Serial 1 gives z =
    // 306, era 0, doe 306 and yoe 0.
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Continuing serial 1: doy 306 gives mp 10, day 1, m 1 and, because m <= 2, y 1, so 1 January
    // of year 1.
    const long mp = (5 * doy + 2) / 153;
    const long d = doy - (153 * mp + 2) / 5 + 1;
    const long m = mp < 10 ? mp + 3 : mp - 9;
    const long y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    return Date{static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)};
}

std::string Date::toDisplay() const {
    return withSeparator(*this, '/');
}

std::string Date::toSqlLiteral() const {
    return withSeparator(*this, '.');
}

std::optional<Date> Date::parse(std::string_view text) {
    Date d;
    std::size_t pos = 0;
    // A '-' at index 4 selects the "yyyy-mm-dd" form; otherwise the separator after the day
    // decides, and the month must be followed by that same separator.
    if (text.size() >= 5 && text[4] == '-') {
        if (!readNumber(text, pos, 4, 4, d.year) || pos >= text.size() || text[pos++] != '-')
            return std::nullopt;
        if (!readNumber(text, pos, 1, 2, d.month) || pos >= text.size() || text[pos++] != '-')
            return std::nullopt;
        if (!readNumber(text, pos, 1, 2, d.day)) return std::nullopt;
    } else {
        if (!readNumber(text, pos, 1, 2, d.day) || pos >= text.size()) return std::nullopt;
        const char sep = text[pos++];
        if (sep != '/' && sep != '.') return std::nullopt;
        if (!readNumber(text, pos, 1, 2, d.month) || pos >= text.size() || text[pos++] != sep)
            return std::nullopt;
        if (!readNumber(text, pos, 4, 4, d.year)) return std::nullopt;
    }
    // Trailing text is refused, and isValid refuses dates such as "31/04/2024" or "29.02.2023".
    if (pos != text.size() || !d.isValid()) return std::nullopt;
    return d;
}

std::string DataAAAAMMDD(const Date& date) {
    // The empty date is the field "0"; a valid date whose year has four digits gives eight digits.
    if (date.isEmpty()) return "0";
    return padded(date.year, 4) + padded(date.month, 2) + padded(date.day, 2);
}

bool DataGravavel(const Date& date) {
    return date.isEmpty() || (date.isValid() && date.year >= 1000);
}

std::string DataAAAAMM(const Date& date) {
    if (date.isEmpty()) return "0";
    return padded(date.year, 4) + padded(date.month, 2);
}

std::string DataAA(const Date& date) {
    if (date.isEmpty()) return "0";
    // Last two digits of the year without its sign: 2024 gives "24", year 5 gives "05".
    return padded(std::llabs(static_cast<long long>(date.year)) % 100, 2);
}

}  // namespace simce
