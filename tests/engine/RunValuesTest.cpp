// SPDX-License-Identifier: Proprietary
#include <gtest/gtest.h>

#include "engine/RunValues.h"

using namespace simce::engine;
using simce::Date;

// setReferencia fills the first and last day of the month and the yyyymm period; reference 0 maps
// to January, so {0, 2016} gives 2016-01-01 to 2016-01-31 and "201601", and February ends on the
// 29th in 2016 but on the 28th in 2026.
TEST(RunValues, ReferenceSetsThePeriod) {
    struct Case {
        int reference, year;
        Date first, last;
        const char* period;
    };
    const Case cases[] = {
        {0, 2016, {2016, 1, 1}, {2016, 1, 31}, "201601"},  // the budget uses January
        {2, 2016, {2016, 2, 1}, {2016, 2, 29}, "201602"},  // leap year
        {2, 2026, {2026, 2, 1}, {2026, 2, 28}, "202602"},
        {12, 2026, {2026, 12, 1}, {2026, 12, 31}, "202612"},
    };
    for (const Case& c : cases) {
        RunValues v;
        v.exercicio = std::to_string(c.year);
        v.setReferencia(c.reference, c.year);
        EXPECT_EQ(v.dataIni, c.first);
        EXPECT_EQ(v.dataFim, c.last);
        EXPECT_EQ(v.periodo, c.period);
    }
    // Reference 5 in 2016: the month as two digits "05", the year followed by "00", "01" or
    // "0101", and the number with the month's name.
    RunValues v;
    v.exercicio = "2016";
    v.setReferencia(5, 2016);
    EXPECT_EQ(v.mesTexto(), "05");
    EXPECT_EQ(v.ano00(), "201600");
    EXPECT_EQ(v.ano01(), "201601");
    EXPECT_EQ(v.ano0101(), "20160101");
    EXPECT_EQ(v.referenciaTexto(), "05 - Maio");
}

// ExpandQuery splices ENTIDADES into the text as a comma list and turns each other placeholder
// into a ? wrapped in a CAST for its type. Dates become DATE, texts become VARCHAR(255) and
// integers become BIGINT, and the parameters follow the order in which the placeholders appear.
// MUNICIPIO "057" is bound as the integer 57, and EXTRA comes from the extra values passed in.
TEST(RunValues, ExpandsRunValuesIntoBoundParameters) {
    RunValues v;
    v.setReferencia(3, 2026);
    v.entidades = {1, 2, 5};
    // Quotes inside the value must reach the query only as a bound parameter, never as SQL text.
    v.orgaoRec = "01' OR '1'='1";
    v.municipio = "057";
    BoundQuery q = ExpandQuery(
        "SELECT * FROM T WHERE E IN ({ENTIDADES}) AND D >= {DATA_INI} AND D <= {DATA_FIM} AND O = "
        "{ORGAO_REC} "
        "AND M = {MUNICIPIO} AND X = {EXTRA}",
        v, {{"EXTRA", std::int64_t{7}}});
    EXPECT_EQ(
        q.sql,
        "SELECT * FROM T WHERE E IN (1,2,5) AND D >= CAST(? AS DATE) AND D <= CAST(? AS DATE) AND O = CAST(? "
        "AS VARCHAR(255)) AND M = CAST(? AS BIGINT) AND X = CAST(? AS BIGINT)");
    ASSERT_EQ(q.params.size(), 5u);
    EXPECT_EQ(std::get<Date>(q.params[0]), (Date{2026, 3, 1}));
    EXPECT_EQ(std::get<Date>(q.params[1]), (Date{2026, 3, 31}));
    EXPECT_EQ(std::get<std::string>(q.params[2]), "01' OR '1'='1") << "a stored text stays a parameter";
    EXPECT_EQ(std::get<std::int64_t>(q.params[3]), 57);
    EXPECT_EQ(std::get<std::int64_t>(q.params[4]), 7);
}

// An unknown name, an unclosed brace and an ENTIDADES list that is empty each throw logic_error.
TEST(RunValues, UnknownOrMissingValuesArePlainErrors) {
    RunValues v;
    v.entidades = {1};
    EXPECT_THROW(ExpandQuery("SELECT {NOPE} FROM T", v), std::logic_error);
    EXPECT_THROW(ExpandQuery("SELECT {DATA_INI FROM T", v), std::logic_error);
    RunValues none;
    EXPECT_THROW(ExpandQuery("SELECT 1 FROM T WHERE E IN ({ENTIDADES})", none), std::logic_error);
}

namespace {

// Fragment source: it returns SQL text for a name and nullopt for an unknown one. CONDICAO holds a
// placeholder of its own, and LACO names itself.
std::optional<std::string_view> fragments(std::string_view name, const RunValues&) {
    if (name == "CONDICAO") return " AND D >= {DATA_INI}";
    if (name == "LACO") return "{LACO}";
    return std::nullopt;
}

}  // namespace

// A fragment's text is expanded with the same values: CONDICAO becomes " AND D >= CAST(? AS DATE)"
// and adds one date parameter. With no source given, or a name the source does not know, the call
// throws, and a self-naming fragment throws instead of expanding without end.
TEST(RunValues, LayoutFragmentsExpandWithTheirOwnRunValues) {
    RunValues v;
    v.entidades = {1};
    v.setReferencia(3, 2026);
    BoundQuery q = ExpandQuery("WHERE E IN ({ENTIDADES}){CONDICAO}", v, {}, fragments);
    EXPECT_EQ(q.sql, "WHERE E IN (1) AND D >= CAST(? AS DATE)");
    ASSERT_EQ(q.params.size(), 1u);
    EXPECT_EQ(std::get<Date>(q.params[0]), (Date{2026, 3, 1}));
    EXPECT_THROW(ExpandQuery("WHERE 1=1 {CONDICAO}", v), std::logic_error) << "no fragments given";
    EXPECT_THROW(ExpandQuery("WHERE {OUTRO}", v, {}, fragments), std::logic_error);
    EXPECT_THROW(ExpandQuery("WHERE {LACO}", v, {}, fragments), std::logic_error)
        << "a fragment naming itself";
}

// Dates are shown as dd.mm.yyyy, texts in single quotes, integers bare and null as NULL, joined by
// ", "; an empty list gives an empty string.
TEST(RunValues, TheSqlLogShowsTheBoundValues) {
    EXPECT_EQ(DescribeParams({Date{2026, 3, 1}, std::string("01"), std::int64_t{57}, simce::db::Null}),
              "01.03.2026, '01', 57, NULL");
    EXPECT_EQ(DescribeParams({}), "");
}
