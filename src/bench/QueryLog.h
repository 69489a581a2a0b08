// SPDX-License-Identifier: Proprietary
// The queries a generation run opened, with their bound values, kept in a file so that another
// process can replay them through the same database layer.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "db/Database.h"

namespace simce::bench {

struct RecordedQuery {
    int layout = 0;  // the layout being generated when the query was opened; 0 before the first
    std::string sql;
    std::vector<db::Param> params;
};

// Appends one query. Texts are written with their byte count, so any byte survives.
void WriteQuery(std::ostream& out, const RecordedQuery& query);

// Every query of a file written by WriteQuery, in order. Throws std::runtime_error naming what is
// wrong when the file is not one.
std::vector<RecordedQuery> ReadQueries(std::istream& in);
// The queries recorded in a file (UTF-8 name); throws when it cannot be read.
std::vector<RecordedQuery> ReadQueriesFile(const std::string& file);

}  // namespace simce::bench
