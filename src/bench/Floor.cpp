// SPDX-License-Identifier: Proprietary
// The floor: the recorded queries replayed through the database layer, every row fetched and
// discarded.
#include <chrono>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>

#include "bench/Bench.h"
#include "bench/QueryLog.h"
#include "bench/Report.h"
#include "db/Database.h"
#include "options/Options.h"
#include "platform/Platform.h"

namespace simce::bench {

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int FloorChild(const std::vector<std::string>& args) {
    const options::Options options(args, {"db", "queries"});
    const std::string file = options.required("db");
    const std::string queriesFile = options.required("queries");
    const std::vector<RecordedQuery> queries = ReadQueriesFile(queriesFile);

    ChildReport report;
    report.outcome = "floor";
    db::ConnectionParams params;
    params.database = file;
    // Embedded access checks no password; the name only becomes CURRENT_USER.
    params.user = "SYSDBA";
    params.charset = "WIN1252";
    db::Database database = db::Database::attach(params);
    const auto start = Clock::now();
    {
        db::Transaction transaction(database, true);
        // Each text is prepared once, as the run prepares a layout's query once and its lookups once.
        std::map<std::string, std::unique_ptr<db::Statement>, std::less<>> prepared;
        for (const RecordedQuery& q : queries) {
            const auto queryStart = Clock::now();
            auto it = prepared.find(q.sql);
            if (it == prepared.end())
                it = prepared.emplace(q.sql, std::make_unique<db::Statement>(database, q.sql)).first;
            db::Statement& statement = *it->second;
            for (std::size_t i = 0; i < q.params.size(); ++i)
                statement.bind(static_cast<int>(i), q.params[i]);
            std::int64_t rows = 0;
            db::Cursor cursor = statement.open(transaction);
            while (cursor.next())
                ++rows;
            LayoutFigure& figure = report.layouts[q.layout];
            figure.seconds += secondsSince(queryStart);
            figure.count += rows;
            report.records += rows;
            ++report.queries;
        }
    }
    report.seconds = secondsSince(start);
    std::cout << FormatReport(report) << std::flush;
    return 0;
}

}  // namespace simce::bench
