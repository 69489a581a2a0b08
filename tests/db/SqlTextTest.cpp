// SPDX-License-Identifier: Proprietary
#include <gtest/gtest.h>

#include "db/SqlText.h"

namespace simce::db::detail {
namespace {

// One translation case: the input SQL, the text expected after translation, and the parameter
// names in the order they appear.
struct NamedCase {
    const char* sql;
    const char* expected;
    std::vector<std::string> names;
};

TEST(SqlText, NamedParametersBecomeMarkersOutsideLiteralsAndComments) {
    // A colon inside a single-quoted literal (doubled quotes included), a double-quoted identifier
    // or either comment style stays as written. A bare ? yields an empty name, so names stay
    // aligned with markers. A repeated name is listed twice, a digit after the colon is not a
    // name, and an unterminated literal keeps the rest of the text.
    const NamedCase cases[] = {
        {"SELECT * FROM T WHERE TIPO = :TIPO AND CODIGO = :CODIGO",
         "SELECT * FROM T WHERE TIPO = ? AND CODIGO = ?",
         {"TIPO", "CODIGO"}},
        {"WHERE A = ':X' AND B = :Y", "WHERE A = ':X' AND B = ?", {"Y"}},
        {"WHERE A = 'it''s :X' AND B = :Y", "WHERE A = 'it''s :X' AND B = ?", {"Y"}},
        {"SELECT \"A:B\" FROM T WHERE C = :C", "SELECT \"A:B\" FROM T WHERE C = ?", {"C"}},
        {"-- :X in a comment\nWHERE A = :Y", "-- :X in a comment\nWHERE A = ?", {"Y"}},
        {"/* :X\n :Z */ A = :Y", "/* :X\n :Z */ A = ?", {"Y"}},
        {"A = ? AND B = :b", "A = ? AND B = ?", {"", "b"}},
        {"A = :V OR B = :V", "A = ? OR B = ?", {"V", "V"}},
        {"A=:_x1$ AND B=:1", "A=? AND B=:1", {"_x1$"}},
        {"A = 'unterminated :X", "A = 'unterminated :X", {}},
        {"TIME '10:30' = :T", "TIME '10:30' = ?", {"T"}},
    };
    for (const auto& c : cases) {
        const TranslatedSql t = translateNamedParameters(c.sql);
        EXPECT_EQ(t.sql, c.expected) << c.sql;
        EXPECT_EQ(t.names, c.names) << c.sql;
    }
}

// The result is true for CREATE, RECREATE or ALTER of a procedure or trigger and for EXECUTE
// BLOCK, even after spaces or a block comment. It is false for EXECUTE PROCEDURE, for a keyword
// that only appears inside a line comment, and for empty text.
TEST(SqlText, ProcedureBodiesKeepTheirVariables) {
    EXPECT_TRUE(keepsColonsAsWritten("CREATE PROCEDURE P RETURNS (X INTEGER) AS BEGIN X = :X; END"));
    EXPECT_TRUE(keepsColonsAsWritten("  recreate trigger T for X before insert as begin end"));
    EXPECT_TRUE(keepsColonsAsWritten(
        "/* note */ EXECUTE BLOCK AS DECLARE X INTEGER; BEGIN SELECT 1 FROM R INTO :X; END"));
    EXPECT_TRUE(keepsColonsAsWritten("ALTER PROCEDURE P AS BEGIN END"));
    EXPECT_FALSE(keepsColonsAsWritten("EXECUTE PROCEDURE P(:A)"));
    EXPECT_FALSE(keepsColonsAsWritten("-- CREATE\nSELECT :A FROM RDB$DATABASE"));
    EXPECT_FALSE(keepsColonsAsWritten(""));
}

// The name is upper-cased unless it is quoted, and a quoted name loses its quotes. A FROM inside a
// literal is not taken. A subquery after FROM, or a statement with no FROM, gives an empty name.
TEST(SqlText, FirstTableNamesTheDataSet) {
    EXPECT_EQ(firstTableName("SELECT A, B FROM empenho E WHERE X = 1"), "EMPENHO");
    EXPECT_EQ(firstTableName("select a from \"Mixed\" m"), "Mixed");
    EXPECT_EQ(firstTableName("SELECT 'FROM X' FROM CADCLI"), "CADCLI");
    EXPECT_EQ(firstTableName("SELECT * FROM (SELECT 1 FROM T)"), "");
    EXPECT_EQ(firstTableName("UPDATE T SET A = 1"), "");
}

}  // namespace
}  // namespace simce::db::detail
