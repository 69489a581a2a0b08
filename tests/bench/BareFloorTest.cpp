// SPDX-License-Identifier: Proprietary
// The bare-client floor binds the recorded values itself, without the database layer: each query
// must fetch the rows the layer's floor fetches for the same values, or the two floors measure
// different work.
#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <sstream>

#include "bench/Bench.h"
#include "bench/QueryLog.h"
#include "bench/Report.h"
#include "db/ScratchDatabase.h"
#include "support/Files.h"

namespace simce::bench {
namespace {

// The report a child mode prints on standard output.
ChildReport runMode(int (*mode)(const std::vector<std::string>&), const std::vector<std::string>& args) {
    std::ostringstream out;
    std::streambuf* old = std::cout.rdbuf(out.rdbuf());
    int status = -1;
    try {
        status = mode(args);
    } catch (...) {
        std::cout.rdbuf(old);
        throw;
    }
    std::cout.rdbuf(old);
    EXPECT_EQ(status, 0);
    return ParseReport(out.str());
}

TEST(BenchBareFloor, FetchesWhatTheDatabaseLayerFetchesForEveryKindOfValue) {
    simce::test::TempDir dir;
    const auto file = dir.path() / "bare.fdb";
    {
        db::Database database = db::Database::create(db::testing::embeddedParams(file));
        database.executeImmediate(
            "CREATE TABLE T (ID INTEGER, NOME VARCHAR(20), VALOR NUMERIC(15,2), DIA DATE, TAXA DOUBLE PRECISION)");
        db::Transaction t(database);
        const std::vector<std::vector<db::Param>> rows = {
            {std::int64_t{1}, std::string("Ação"), Decimal{1050, 2}, Date{2026, 3, 1}, 0.5},
            {std::int64_t{2}, std::string("Ação"), Decimal{-7, 2}, Date{2026, 3, 31}, 0.25},
            {std::int64_t{3}, std::string("ACAO"), Decimal{1050, 2}, Date{2026, 4, 1}, 0.5},
            {std::int64_t{4}, db::Null, db::Null, db::Null, db::Null},
        };
        for (const auto& r : rows)
            t.execute("INSERT INTO T (ID, NOME, VALOR, DIA, TAXA) VALUES (?, ?, ?, ?, ?)", r);
        t.commit();
    }
    struct Case {
        int code;  // each query is counted under a layout code of its own
        std::string sql;
        std::vector<db::Param> params;
        std::int64_t rows;
    };
    const Case cases[] = {
        {101, "SELECT * FROM T WHERE NOME = ?", {std::string("Ação")}, 2},
        {102, "SELECT * FROM T WHERE NOME = :NOME AND ID > :ID", {std::string("Ação"), std::int64_t{1}}, 1},
        {103, "SELECT * FROM T WHERE VALOR = ?", {Decimal{105, 1}}, 2},
        {104, "SELECT * FROM T WHERE DIA BETWEEN ? AND ?", {Date{2026, 3, 1}, Date{2026, 3, 31}}, 2},
        {105, "SELECT * FROM T WHERE TAXA < ?", {0.3}, 1},
        {106, "SELECT * FROM T WHERE NOME IS NOT DISTINCT FROM ?", {db::Null}, 1},
        {107, "SELECT ID, NOME FROM T ORDER BY ID", {}, 4},
    };
    const auto queries = dir.path() / "queries.txt";
    {
        std::ofstream out(queries, std::ios::binary);
        for (const Case& c : cases)
            WriteQuery(out, RecordedQuery{c.code, c.sql, c.params});
        // The same text again with other values: prepared once, bound anew.
        WriteQuery(out, RecordedQuery{108, cases[0].sql, {std::string("ACAO")}});
    }
    const std::vector<std::string> args = {"--db", file.string(), "--queries", queries.string()};
    const ChildReport floor = runMode(FloorChild, args);
    const ChildReport bare = runMode(BareFloorChild, args);
    EXPECT_EQ(bare.outcome, "bare");
    EXPECT_EQ(bare.queries, 8);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(floor.layouts.at(c.code).count, c.rows);
        EXPECT_EQ(bare.layouts.at(c.code).count, c.rows);
    }
    EXPECT_EQ(floor.layouts.at(108).count, 1);
    EXPECT_EQ(bare.layouts.at(108).count, 1);
    EXPECT_EQ(bare.records, floor.records);
}

}  // namespace
}  // namespace simce::bench
