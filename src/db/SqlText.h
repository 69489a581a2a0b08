// SPDX-License-Identifier: Proprietary
// Scanning of SQL text outside string literals, quoted identifiers and comments.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace simce::db::detail {

struct TranslatedSql {
    std::string sql;                 // the text with every parameter as a "?" marker
    std::vector<std::string> names;  // one entry per marker, in order; empty for a "?" marker
};

// Replaces every named parameter (":NAME", a letter or "_" followed by letters, digits, "_" or
// "$") with "?". Colons inside '...' literals, "..." identifiers, -- and /* */ comments are text.
// Names are kept as written; they are matched without regard to case.
TranslatedSql translateNamedParameters(std::string_view sql);

// Statements whose body may hold ":variable" references of the procedure language (DDL,
// EXECUTE BLOCK) are sent as written.
bool keepsColonsAsWritten(std::string_view sql);

// The first table named after the first FROM of the text (upper case unless quoted), or empty.
// Used to name the data set in the message about a missing column.
std::string firstTableName(std::string_view sql);

}  // namespace simce::db::detail
