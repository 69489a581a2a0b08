// SPDX-License-Identifier: Proprietary
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devdb/SchemaScripts.h"
#include "devdb/ScriptRunner.h"

namespace simce::devdb {
namespace {

// One parameter row: the name becomes the suffix of the test instance through the name lambda at
// the instantiation, the script is the input, and the statements are the exact expected output
// with each terminator and the surrounding blanks removed.
struct SplitCase {
    const char* name;
    const char* script;
    std::vector<std::string> statements;
};

// An empty fixture that exists only so that TEST_P can reach each SplitCase through GetParam().
class SplitScriptCases : public testing::TestWithParam<SplitCase> {};

// The whole vector is compared, so the count, the order and the exact text of each statement all
// matter: an extra empty statement or a kept trailing terminator fails the case.
TEST_P(SplitScriptCases, SplitsIntoTheExpectedStatements) {
    EXPECT_EQ(SplitScript(GetParam().script), GetParam().statements);
}

// The cases cover three things: where a ';' must not end a statement (text, quoted names, line and
// block comments), what is dropped (leading comments, COMMIT, COMMIT WORK, empty statements), and
// SET TERM, which changes the terminator to a single or multi-character one in any letter case and
// spacing. Comments inside a statement are kept, and the SET TERM lines themselves yield no
// statement. The lambda names each instance after its case, so names must be unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    ScriptRunner, SplitScriptCases,
    testing::Values(
        SplitCase{"two_statements",
                  "CREATE TABLE A (X INTEGER);\nCREATE TABLE B (Y INTEGER);\n",
                  {"CREATE TABLE A (X INTEGER)", "CREATE TABLE B (Y INTEGER)"}},
        SplitCase{
            "terminator_inside_text", "INSERT INTO A VALUES ('a;b');", {"INSERT INTO A VALUES ('a;b')"}},
        SplitCase{"doubled_quote_inside_text",
                  "INSERT INTO A VALUES ('it''s; here');",
                  {"INSERT INTO A VALUES ('it''s; here')"}},
        SplitCase{"terminator_inside_quoted_name",
                  "SELECT 1 AS \"A;B\" FROM RDB$DATABASE;",
                  {"SELECT 1 AS \"A;B\" FROM RDB$DATABASE"}},
        SplitCase{"terminator_inside_line_comment",
                  "SELECT 1 -- not; the end\nFROM RDB$DATABASE;",
                  {"SELECT 1 -- not; the end\nFROM RDB$DATABASE"}},
        SplitCase{"terminator_inside_block_comment",
                  "SELECT /* a; b */ 1 FROM RDB$DATABASE;",
                  {"SELECT /* a; b */ 1 FROM RDB$DATABASE"}},
        SplitCase{"leading_comments_dropped",
                  "-- header\n/* block */\n  CREATE TABLE A (X INTEGER);",
                  {"CREATE TABLE A (X INTEGER)"}},
        SplitCase{"quote_inside_comment_ignored",
                  "-- don't stop here\nSELECT 1 FROM RDB$DATABASE;",
                  {"SELECT 1 FROM RDB$DATABASE"}},
        SplitCase{"set_term_for_a_body",
                  "SET TERM ^ ;\nCREATE PROCEDURE P AS\nBEGIN\n  X = 1;\n  Y = 2;\nEND^\nSET TERM ; "
                  "^\nSELECT 1 FROM "
                  "RDB$DATABASE;",
                  {"CREATE PROCEDURE P AS\nBEGIN\n  X = 1;\n  Y = 2;\nEND", "SELECT 1 FROM RDB$DATABASE"}},
        SplitCase{"multi_character_terminator",
                  "set term !! ;\nEXECUTE BLOCK AS BEGIN END!!\nset  term ; !!",
                  {"EXECUTE BLOCK AS BEGIN END"}},
        SplitCase{"commit_and_empty_statements_skipped",
                  "COMMIT;\n;\n  ;\nCOMMIT WORK;\nSELECT 1 FROM RDB$DATABASE;",
                  {"SELECT 1 FROM RDB$DATABASE"}},
        SplitCase{"only_comments_and_blanks", "-- nothing\n\n/* at all */\n", {}}),
    [](const testing::TestParamInfo<SplitCase>& info) { return info.param.name; });

// Each broken script must throw ScriptError whose text holds both the case's fragment and "linha",
// so every rejection reports a line. In the last case SET TERM has made '^' the terminator, so a
// body ended only by ';' is unterminated and the message quotes the active terminator.
TEST(ScriptRunner, RejectsBrokenScriptsWithTheLine) {
    const struct {
        const char* script;
        const char* message;
    } cases[] = {
        {"SELECT 'open FROM RDB$DATABASE;", "Texto entre aspas sem fim"},
        {"SELECT 1 AS \"open FROM RDB$DATABASE;", "Nome entre aspas sem fim"},
        {"SELECT 1 /* open FROM RDB$DATABASE;", "Comentário sem fim"},
        {"SELECT 1 FROM RDB$DATABASE;\nSELECT 2 FROM RDB$DATABASE", "sem o terminador"},
        {"SET TERM ^ ;\nCREATE PROCEDURE P AS BEGIN END;\n", "sem o terminador \"^\""},
    };
    for (const auto& c : cases) {
        try {
            SplitScript(c.script);
            // If SplitScript returns normally, the case is recorded as a failure and the loop goes
            // on with the next one; an exception of another type is not caught and ends the test.
            ADD_FAILURE() << "accepted: " << c.script;
        } catch (const ScriptError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("linha"), std::string::npos) << e.what();
        }
    }
}

// Checks the schema scripts embedded in the program, not a local sample.
TEST(ScriptRunner, EmbeddedSchemaScriptsAreInOrderAndSplit) {
    const std::vector<SchemaScript> scripts = SchemaScripts();
    ASSERT_FALSE(scripts.empty());
    // EXPECT_LT requires strictly increasing names, so a duplicate name fails as well as an
    // out-of-order one.
    for (std::size_t i = 1; i < scripts.size(); ++i)
        EXPECT_LT(scripts[i - 1].name, scripts[i].name);
    for (const SchemaScript& script : scripts) {
        // Any ScriptError thrown here fails the test, so every embedded script must split without
        // error and yield at least one statement.
        const std::vector<std::string> statements = SplitScript(script.text);
        EXPECT_FALSE(statements.empty()) << script.name;
        for (const std::string& s : statements) {
            // Every statement starts with its own keyword, not with a comment or blank.
            EXPECT_TRUE(!s.empty() && s[0] >= 'A' && s[0] <= 'Z') << script.name << ": " << s.substr(0, 60);
        }
    }
}

}  // namespace
}  // namespace simce::devdb
