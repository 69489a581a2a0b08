// SPDX-License-Identifier: Proprietary
#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace simce {

// A calendar date. The default value is the empty date (the number 0 of the accounting system).
struct Date {
    int year = 0;
    int month = 0;
    int day = 0;

    bool isEmpty() const { return year == 0 && month == 0 && day == 0; }
    bool isValid() const;
    // Days since 1 January 1 of the proleptic Gregorian calendar (1 for that day); 0 when empty
    // or not a valid date.
    long serial() const;
    // The empty date for a serial outside 1 January 1 .. 31 December 9999.
    static Date fromSerial(long serial);
    // "dd/mm/yyyy" (the program's short date format); empty text for the empty date.
    std::string toDisplay() const;
    // "dd.mm.yyyy", the form of the date literals of the queries.
    std::string toSqlLiteral() const;
    // Parses "dd/mm/yyyy", "dd.mm.yyyy" or "yyyy-mm-dd"; nothing when invalid.
    static std::optional<Date> parse(std::string_view text);

    auto operator<=>(const Date&) const = default;
};

}  // namespace simce
