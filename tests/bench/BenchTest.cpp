// SPDX-License-Identifier: Proprietary
// The benchmark's floor replays the run's queries from a file: what it reads back must be exactly
// what the run bound, or the floor measures other work.
#include <gtest/gtest.h>

#include <limits>
#include <sstream>

#include "bench/QueryLog.h"
#include "bench/Report.h"

namespace simce::bench {
namespace {

// Doubles compare by value, which for the values below means bit for bit.
bool same(const db::Param& a, const db::Param& b) {
    if (const auto* d = std::get_if<Decimal>(&a)) {
        const auto& e = std::get<Decimal>(b);
        return d->units == e.units && d->scale == e.scale;
    }
    if (const auto* t = std::get_if<Date>(&a)) return *t == std::get<Date>(b);
    if (const auto* s = std::get_if<std::string>(&a)) return *s == std::get<std::string>(b);
    if (const auto* i = std::get_if<std::int64_t>(&a)) return *i == std::get<std::int64_t>(b);
    if (const auto* x = std::get_if<double>(&a)) return *x == std::get<double>(b);
    return std::holds_alternative<std::monostate>(b);
}

TEST(BenchQueryLog, EveryKindOfValueAndAnyTextReadBackExactly) {
    const std::vector<RecordedQuery> written = {
        {0, "SELECT MEXER FROM CADCLI", {}},
        {601,
         "SELECT *\nFROM DESPES\r\nWHERE NEMPG = ? AND X = ?   \n",
         {db::Null, std::string(""), std::string("São João\nquery 1\nsql 3\n"), std::string(" 0101  "),
          std::int64_t{-7}, std::numeric_limits<std::int64_t>::max(),
          std::numeric_limits<std::int64_t>::min(), Decimal{-12345, 2}, Decimal{5, 0}, 0.1, -1e-300,
          123456789.125, Date{2026, 12, 31}, Date{}}},
        {612, "", {std::string(1, '\0') + "x"}},
    };
    std::ostringstream out;
    for (const RecordedQuery& q : written)
        WriteQuery(out, q);
    std::istringstream in(out.str());
    const std::vector<RecordedQuery> read = ReadQueries(in);
    ASSERT_EQ(read.size(), written.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].layout, written[i].layout) << i;
        EXPECT_EQ(read[i].sql, written[i].sql) << i;
        ASSERT_EQ(read[i].params.size(), written[i].params.size()) << i;
        for (std::size_t j = 0; j < read[i].params.size(); ++j) {
            const db::Param& a = read[i].params[j];
            const db::Param& b = written[i].params[j];
            ASSERT_EQ(a.index(), b.index()) << i << "/" << j;
            EXPECT_TRUE(same(a, b)) << i << "/" << j;
        }
    }
}

TEST(BenchQueryLog, AFileThatIsNotOneIsRefused) {
    const char* cases[] = {
        "query 1\nsql 10\nSELECT 1\nparams 0\n",              // text shorter than its size
        "query 1\nsql 3\nSELECT 1\nparams 0\n",               // text longer than its size
        "query 1\nsql 8\nSELECT 1\nparams 1\nblob 3\n",       // unknown kind of value
        "query 1\nsql 8\nSELECT 1\nparams 2\nint 3\n",        // a value missing
        "query x\nsql 8\nSELECT 1\nparams 0\n",               // layout not a number
        "consulta 1\nsql 8\nSELECT 1\nparams 0\n",            // not a query
        "query 1\nsql 8\nSELECT 1\nparams 1\nint 3.5\n",      // not an integer
        "query 1\nsql 8\nSELECT 1\nparams 1\ndate 2026 1\n",  // date cut short
    };
    for (const char* text : cases) {
        std::istringstream in(text);
        EXPECT_THROW(ReadQueries(in), std::runtime_error) << text;
    }
    std::istringstream empty("");
    EXPECT_TRUE(ReadQueries(empty).empty());
}

TEST(BenchReport, ReadsBackWhatAChildPrintedAndRefusesOtherLines) {
    ChildReport r;
    r.outcome = "with-findings";
    r.records = 38390;
    r.bytes = 5429085;
    r.queries = 19;
    r.findings = 3;
    r.seconds = 3.70754336;
    r.layouts[601] = {0.212, 2758};
    r.layouts[0] = {0.001, 5};
    const ChildReport back = ParseReport(FormatReport(r));
    EXPECT_EQ(back.outcome, r.outcome);
    EXPECT_EQ(back.records, r.records);
    EXPECT_EQ(back.bytes, r.bytes);
    EXPECT_EQ(back.queries, r.queries);
    EXPECT_EQ(back.findings, r.findings);
    EXPECT_DOUBLE_EQ(back.seconds, r.seconds);
    ASSERT_EQ(back.layouts.size(), 2u);
    EXPECT_DOUBLE_EQ(back.layouts.at(601).seconds, 0.212);
    EXPECT_EQ(back.layouts.at(601).count, 2758);

    // A layout reported twice (a file generated in two parts) adds up.
    const ChildReport twice = ParseReport("layout 612 0.5 10\nlayout 612 0.25 5\n");
    EXPECT_DOUBLE_EQ(twice.layouts.at(612).seconds, 0.75);
    EXPECT_EQ(twice.layouts.at(612).count, 15);

    EXPECT_THROW(ParseReport("records many\n"), std::runtime_error);
    EXPECT_THROW(ParseReport("Arquivos Gerados Com Sucesso!\n"), std::runtime_error);
}

TEST(BenchReport, Median) {
    EXPECT_EQ(Median({}), 0);
    EXPECT_EQ(Median({3}), 3);
    EXPECT_EQ(Median({5, 1, 3}), 3);
    EXPECT_EQ(Median({4, 1, 3, 2}), 2.5);
    EXPECT_EQ(Median({9, 1, 1, 1, 100}), 1);
}

}  // namespace
}  // namespace simce::bench
