// SPDX-License-Identifier: Proprietary
// Private to the database layer: the text forms of column and parameter values, and the reading
// of text columns as numbers and dates.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "db/StatementCore.h"
#include "funcoes/Date.h"
#include "funcoes/Decimal.h"

namespace simce::db::detail {

// The SQL type of a column as a message names it ("NUMERIC", "VARCHAR", ...).
std::string typeName(const Column& c);
// dd/mm/yyyy.
std::string dateText(unsigned y, unsigned m, unsigned d);
// hh:mm:ss.
std::string timeText(ISC_TIME t);
// Fifteen significant digits, as a double is commonly shown; "." as decimal point.
std::string doubleText(double v);
bool validDate(int y, int m, int d);

// Text read as a value; spaces and tabs around it are ignored.
std::optional<std::int64_t> parseInteger(std::string_view s);
std::optional<double> parseDouble(std::string_view s);
// Decimal::parse of the text without the blanks around it.
std::optional<Decimal> parseDecimal(std::string_view s);
// dd/mm/yyyy, dd.mm.yyyy or yyyy-mm-dd.
std::optional<Date> parseDate(std::string_view s);
// A value cut for a message.
std::string shortValue(std::string_view v);

}  // namespace simce::db::detail
