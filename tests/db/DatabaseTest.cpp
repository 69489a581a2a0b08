// SPDX-License-Identifier: Proprietary
// The database layer against a real database created for the test run: an embedded file, or (in
// test_db_server) a file created through the test server.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <thread>

#include "db/Database.h"
#include "db/ScratchDatabase.h"

namespace simce::db {
namespace {

using testing::embeddedParams;
using ::testing::HasSubstr;
using ::testing::Not;
using testing::TestTarget;

// Tests Database, Transaction, Statement, Cursor, Row and DbError against a database created once
// per target. The target is embedded or a test server, chosen at build time by
// SIMCE_TEST_THROUGH_SERVER. The fixture attaches a fresh Database for each test and empties
// CLIENTE, whose columns cover the types the layer maps. Tests write through a Transaction,
// prepare Statements and bind by name or position, then read through a Cursor whose Row getters
// convert values. A Cursor lasts only while its statement's latest open, its transaction and its
// database last; the tests check each of these ends, with and without reading ahead.
constexpr const char* kSchema =
    "CREATE TABLE CLIENTE ("
    " ID INTEGER NOT NULL PRIMARY KEY,"
    " NOME VARCHAR(30),"
    " VALOR NUMERIC(15,2),"
    " DATA DATE,"
    " OBS BLOB SUB_TYPE TEXT,"
    " TAXA DOUBLE PRECISION,"
    " QTD SMALLINT,"
    " GRANDE BIGINT,"
    " SIGLA CHAR(3),"
    " MOMENTO TIMESTAMP)";

enum class Where { Embedded, Server };

// The suite is parameterized by Where so the same tests run against either target, though only one
// instantiation is compiled in.
class DatabaseTest : public ::testing::TestWithParam<Where> {
  protected:
    // One database per target for the whole suite; every test starts from an empty table.
    struct Shared {
        std::unique_ptr<TestTarget> target;
        std::filesystem::path file;
    };
    // A function-local static map keeps one target and one file per Where for the whole suite,
    // created on first use.
    static std::map<Where, Shared>& shared() {
        static std::map<Where, Shared> instance;
        return instance;
    }
    // Clearing the map destroys the targets when the suite ends, not at program exit.
    static void TearDownTestSuite() { shared().clear(); }

    void SetUp() override {
        Shared& s = shared()[GetParam()];
        // The first test for a target creates the file and runs kSchema; later tests reuse both,
        // so the schema is built once per target.
        if (!s.target) {
            if (GetParam() == Where::Server) {
                std::string whyNot;
                s.target = TestTarget::server(whyNot);
                // Without a reachable test server the test is skipped with the reason, instead of
                // failing.
                if (!s.target) SIMCE_SKIP_WITHOUT_SERVER(whyNot);
            } else {
                s.target = TestTarget::embedded();
            }
            s.file = s.target->newFile("TESTE.FDB");
            Database created = Database::create(s.target->params(s.file));
            created.executeImmediate(kSchema);
        }
        // A raw pointer is enough here, because the map owns the target until TearDownTestSuite.
        target_ = s.target.get();
        file_ = s.file;
        // Each test gets its own attachment, and deleting every row gives it an empty table
        // whatever earlier tests left.
        db_ = std::make_unique<Database>(Database::attach(params()));
        db_->executeImmediate("DELETE FROM CLIENTE");
    }

    // A lock conflict fails at once instead of waiting.
    ConnectionParams params(std::string charset = "WIN1252") const {
        // Gives the target's parameters for the suite file in the charset asked for; tests attach
        // a second connection in "UTF8" through it.
        ConnectionParams p = target_->params(file_, std::move(charset));
        p.waitOnLocks = false;
        return p;
    }

    Database& db() { return *db_; }

    // Counts rows of CLIENTE in a transaction of its own. where is appended as raw SQL, so it must
    // be empty or start with WHERE.
    std::int64_t count(std::string_view where = "") {
        Transaction t(db(), true);
        Statement s(db(), "SELECT COUNT(*) FROM CLIENTE " + std::string(where));
        Cursor c = s.open(t);
        EXPECT_TRUE(c.next());
        return c.row().integer(0);
    }

    // Inserts one row and commits it in its own transaction, so any later transaction of the test
    // sees it.
    void insert(std::int64_t id, const std::string& nome) {
        Transaction t(db());
        t.execute("INSERT INTO CLIENTE (ID, NOME) VALUES (?, ?)", {id, nome});
        t.commit();
    }

    TestTarget* target_ = nullptr;
    std::filesystem::path file_;
    std::unique_ptr<Database> db_;
};

// Reads the monitoring tables. Dialect 3, page size 8192 and the WIN1252 default charset come from
// how Database::create made the file.
TEST_P(DatabaseTest, CreatedDatabaseUsesDialect3AndWin1252) {
    Transaction t(db(), true);
    Cursor c = Statement(db(),
                         "SELECT MON$SQL_DIALECT, MON$PAGE_SIZE, "
                         "(SELECT TRIM(RDB$CHARACTER_SET_NAME) FROM RDB$DATABASE) AS CS FROM MON$DATABASE")
                   .open(t);
    ASSERT_TRUE(c.next());
    EXPECT_EQ(c.row().integer(0), 3);
    EXPECT_EQ(c.row().integer(1), 8192);
    EXPECT_EQ(c.row().text("CS"), "WIN1252");
    EXPECT_FALSE(c.next());
    EXPECT_EQ(db().charset(), "WIN1252");
}

TEST_P(DatabaseTest, EveryParameterKindRoundTrips) {
    {
        Transaction t(db());
        Statement s(db(),
                    "INSERT INTO CLIENTE (ID, NOME, VALOR, DATA, TAXA, QTD, GRANDE, SIGLA) "
                    "VALUES (:ID, :NOME, :VALOR, :DATA, :TAXA, :QTD, :GRANDE, :SIGLA)");
        // There are eight distinct names, so eight parameters.
        EXPECT_EQ(s.parameterCount(), 8);
        s.bind("ID", std::int64_t{7});
        s.bind(":nome", std::string("Maria"));  // the colon and the case of the name do not matter
        // Decimal holds units and a scale: -123405 at scale 2 is -1234.05.
        s.bind("VALOR", Decimal{-123405, 2});
        s.bind("DATA", Date{2016, 2, 29});
        s.bind("TAXA", 0.1);
        s.bind("QTD", std::int64_t{-32768});
        s.bind("GRANDE", std::int64_t{9007199254740993});  // not representable as a double
        s.bind("SIGLA", std::string("AB"));
        EXPECT_EQ(s.execute(t), 1);
        t.commit();
    }
    Transaction t(db(), true);
    Cursor c = Statement(db(), "SELECT * FROM CLIENTE").open(t);
    ASSERT_TRUE(c.next());
    const Row& r = c.row();
    EXPECT_EQ(r.integer("ID"), 7);
    EXPECT_EQ(r.text("NOME"), "Maria");
    // Read as text, a NUMERIC gives its value at its own scale with a dot. decimal gives the exact
    // units and scale, and number gives a double.
    EXPECT_EQ(r.text("VALOR"), "-1234.05");
    const Decimal valor = r.decimal("VALOR");
    EXPECT_EQ(valor.units, -123405);
    EXPECT_EQ(valor.scale, 2);
    EXPECT_DOUBLE_EQ(r.number("VALOR"), -1234.05);
    EXPECT_EQ(r.date("DATA"), (Date{2016, 2, 29}));
    // A date read as text comes out as day/month/year.
    EXPECT_EQ(r.text("DATA"), "29/02/2016");
    EXPECT_EQ(r.number("TAXA"), 0.1);
    EXPECT_EQ(r.text("TAXA"), "0.1");
    EXPECT_EQ(r.integer("QTD"), -32768);
    EXPECT_EQ(r.integer("GRANDE"), 9007199254740993);
    EXPECT_EQ(r.text("GRANDE"), "9007199254740993");
    EXPECT_EQ(r.text("SIGLA"), "AB ");  // CHAR keeps its padding, as the server returns it
    EXPECT_TRUE(r.isNull("OBS"));
    EXPECT_FALSE(c.next());
}

// A TIMESTAMP's date getter drops the time, while its text gives both date and time. A TIME
// column's text is the time alone.
TEST_P(DatabaseTest, TimestampGivesItsDateAndFullText) {
    Transaction t(db(), true);
    Cursor c =
        Statement(db(),
                  "SELECT CAST('2016-12-31 23:59:58' AS TIMESTAMP) AS M, CAST('07:08:09' AS TIME) AS H "
                  "FROM RDB$DATABASE")
            .open(t);
    ASSERT_TRUE(c.next());
    EXPECT_EQ(c.row().date("M"), (Date{2016, 12, 31}));
    EXPECT_EQ(c.row().text("M"), "31/12/2016 23:59:58");
    EXPECT_EQ(c.row().text("H"), "07:08:09");
}

// Null and an empty Date{} both bind as NULL. Read back, every NULL column gives empty text, and
// the typed getters give zero or empty values without an error.
TEST_P(DatabaseTest, NullsReadAsEmptyValuesAndBindAsNull) {
    {
        Transaction t(db());
        t.execute("INSERT INTO CLIENTE (ID, NOME, VALOR, DATA, OBS, TAXA) VALUES (?, ?, ?, ?, ?, ?)",
                  {std::int64_t{1}, Null, Null, Date{}, Null, Null});
        t.commit();
    }
    Transaction t(db(), true);
    Cursor c = Statement(db(), "SELECT NOME, VALOR, DATA, OBS, TAXA FROM CLIENTE WHERE ID = 1").open(t);
    ASSERT_TRUE(c.next());
    const Row& r = c.row();
    for (int i = 0; i < c.columnCount(); ++i) {
        EXPECT_TRUE(r.isNull(i)) << c.columnName(i);
        EXPECT_EQ(r.text(i), "") << c.columnName(i);
    }
    EXPECT_EQ(r.integer("VALOR"), 0);
    EXPECT_EQ(r.number("TAXA"), 0.0);
    EXPECT_EQ(r.decimal("VALOR").units, 0);
    EXPECT_TRUE(r.date("DATA").isEmpty());
    EXPECT_EQ(count("WHERE DATA IS NULL"), 1);  // the empty date was stored as NULL
}

TEST_P(DatabaseTest, Win1252TextRoundTripsAndIsStoredAsWin1252) {
    const std::string text = "São João – Açúcar € Ñ";
    // The text goes in as a bound parameter through insert, in the WIN1252 connection.
    insert(1, text);
    // The same text bound as a parameter finds the row: both directions convert alike.
    Transaction t(db(), true);
    Statement s(db(),
                "SELECT NOME, OCTET_LENGTH(NOME) AS BYTES, CHAR_LENGTH(NOME) AS CHARS FROM CLIENTE "
                "WHERE NOME = :NOME");
    // Binding the same UTF-8 text in the WHERE converts it the same way, so the stored row
    // matches.
    s.bind("NOME", text);
    Cursor c = s.open(t);
    ASSERT_TRUE(c.next());
    EXPECT_EQ(c.row().text("NOME"), text);
    // 21 characters, one byte each in Windows-1252 (the dash and the euro sign included).
    EXPECT_EQ(c.row().integer("BYTES"), 21);
    EXPECT_EQ(c.row().integer("CHARS"), 21);

    // A connection in UTF8 reads the same characters: the bytes were stored as Windows-1252, not
    // as UTF-8 taken for Windows-1252.
    Database utf8 = Database::attach(params("UTF8"));
    Transaction tu(utf8, true);
    Cursor cu = Statement(utf8, "SELECT NOME FROM CLIENTE WHERE ID = 1").open(tu);
    ASSERT_TRUE(cu.next());
    EXPECT_EQ(cu.row().text("NOME"), text);
}

TEST_P(DatabaseTest, LiteralTextInTheSqlIsConvertedToo) {
    db().executeImmediate("INSERT INTO CLIENTE (ID, NOME) VALUES (3, 'Ação €')");
    // 'Ação €' is six characters stored in six bytes, so the literal inside the SQL text was
    // converted to WIN1252 as well, not stored as UTF-8 bytes.
    EXPECT_EQ(count("WHERE NOME = 'Ação €' AND OCTET_LENGTH(NOME) = 6"), 1);
}

// A character with no WIN1252 form is stored as a question mark, and the insert does not fail.
TEST_P(DatabaseTest, TextOutsideWin1252BecomesQuestionMark) {
    insert(1, "ok ✓");
    Transaction t(db(), true);
    Cursor c = Statement(db(), "SELECT NOME FROM CLIENTE").open(t);
    ASSERT_TRUE(c.next());
    EXPECT_EQ(c.row().text(0), "ok ?");
}

// The text grows past 200000 bytes, so the stored BLOB passes 65536 bytes, which is checked below,
// and is converted in both charsets at that size.
TEST_P(DatabaseTest, LargeBlobTextRoundTripsInBothCharsets) {
    std::string big;
    while (big.size() < 200000)
        big += "Linha com acentuação – € ç ã ";
    {
        Transaction t(db());
        t.execute("INSERT INTO CLIENTE (ID, OBS) VALUES (?, ?)", {std::int64_t{1}, big});
        t.commit();
    }
    {
        Transaction t(db(), true);
        Cursor c = Statement(db(), "SELECT OBS, OCTET_LENGTH(OBS) AS BYTES FROM CLIENTE").open(t);
        ASSERT_TRUE(c.next());
        EXPECT_EQ(c.row().text("OBS"), big);
        EXPECT_GT(c.row().integer("BYTES"), 65536);
    }
    // Written through UTF8, read through WIN1252: the server converts the BLOB as well.
    Database utf8 = Database::attach(params("UTF8"));
    {
        Transaction tu(utf8);
        // The text is written through the UTF8 connection with "fim" appended, so the read below
        // proves it came from this update.
        tu.execute("UPDATE CLIENTE SET OBS = ? WHERE ID = 1", {big + "fim"});
        tu.commit();
    }
    Transaction t(db(), true);
    Cursor c = Statement(db(), "SELECT OBS FROM CLIENTE").open(t);
    ASSERT_TRUE(c.next());
    EXPECT_EQ(c.row().text("OBS"), big + "fim");
}

TEST_P(DatabaseTest, NumericSumsAreExact) {
    // Ten times 0.10 is 1.00 exactly; summed as doubles it would be 0.9999999999999999.
    Transaction w(db());
    // One prepared insert is bound again for each row; each binding replaces the previous value.
    Statement insert(db(), "INSERT INTO CLIENTE (ID, VALOR) VALUES (:ID, :VALOR)");
    for (std::int64_t id = 1; id <= 10; ++id) {
        insert.bind("ID", id);
        insert.bind("VALOR", Decimal{10, 2});
        EXPECT_EQ(insert.execute(w), 1);
    }
    insert.bind("ID", std::int64_t{11});
    // Added to the ten rows of 0.10, this row stores -0.00, so the exact total stays units 100 at
    // scale 2.
    insert.bind("VALOR", Decimal{-3, 3});  // -0.003 rounds to -0.00 in a NUMERIC(15,2)
    insert.execute(w);
    w.commit();
    Transaction t(db(), true);
    Cursor c = Statement(db(),
                         "SELECT SUM(VALOR) AS TOTAL, SUM(CAST(VALOR AS DOUBLE PRECISION)) AS APROX "
                         "FROM CLIENTE")
                   .open(t);
    ASSERT_TRUE(c.next());
    const Decimal total = c.row().decimal("TOTAL");
    EXPECT_EQ(total.units, 100);
    EXPECT_EQ(total.scale, 2);
    EXPECT_EQ(c.row().text("TOTAL"), "1.00");
    // The same sum over the DOUBLE PRECISION cast is not exactly 1.0, so the exact total did not
    // pass through doubles.
    EXPECT_NE(c.row().number("APROX"), 1.0);
}

// Two :V placeholders count as two parameters, but binding the name once fills both. With V=2, IDs
// 2 and 3 match, giving a count of 2.
TEST_P(DatabaseTest, NamedParameterUsedTwiceIsBoundOnce) {
    insert(1, "A");
    insert(2, "B");
    insert(3, "C");
    Transaction t(db(), true);
    Statement s(db(), "SELECT COUNT(*) FROM CLIENTE WHERE ID = :V OR ID = :V + 1");
    EXPECT_EQ(s.parameterCount(), 2);
    s.bind("V", std::int64_t{2});
    Cursor c = s.open(t);
    ASSERT_TRUE(c.next());
    EXPECT_EQ(c.row().integer(0), 2);
}

// Texts from 0 to 30 characters are bound in turn to one prepared statement. Each must read back
// whole, with no leftover from a longer earlier value. The UPDATE returns the number of rows it
// changed: 3, for IDs 0, 1 and 2.
TEST_P(DatabaseTest, StatementIsReusedWithTextsOfChangingLength) {
    Transaction t(db());
    Statement s(db(), "INSERT INTO CLIENTE (ID, NOME) VALUES (?, ?)");
    const std::string names[] = {"a", "bem mais comprido", "", "ç", std::string(30, 'x')};
    for (int i = 0; i < 5; ++i) {
        s.bind(0, std::int64_t{i});
        s.bind(1, names[i]);
        EXPECT_EQ(s.execute(t), 1);
    }
    EXPECT_EQ(t.execute("UPDATE CLIENTE SET QTD = 1 WHERE ID < ?", {std::int64_t{3}}), 3);
    t.commit();
    Transaction r(db(), true);
    Cursor c = Statement(db(), "SELECT NOME FROM CLIENTE ORDER BY ID").open(r);
    for (const auto& expected : names) {
        ASSERT_TRUE(c.next());
        EXPECT_EQ(c.row().text(0), expected);
    }
    EXPECT_FALSE(c.next());
}

// Lookup by name tries the exact name first, then a case-insensitive match, but only when a single
// column matches. "UG" and "ug" find their own columns, and "MISTO" finds Misto.
TEST_P(DatabaseTest, ColumnsAreFoundByExactNameThenSingleCaseInsensitiveMatch) {
    Transaction t(db(), true);
    Cursor c =
        Statement(db(), "SELECT 1 AS valor, 2 AS \"UG\", 3 AS \"ug\", 4 AS \"Misto\" FROM RDB$DATABASE")
            .open(t);
    ASSERT_TRUE(c.next());
    EXPECT_EQ(c.columnName(0), "VALOR");  // an unquoted alias comes back in upper case
    EXPECT_EQ(c.columnName(3), "Misto");
    EXPECT_EQ(c.row().integer("valor"), 1);
    EXPECT_EQ(c.row().integer("UG"), 2);
    EXPECT_EQ(c.row().integer("ug"), 3);
    EXPECT_EQ(c.row().integer("MISTO"), 4);
    EXPECT_EQ(c.columnIndex("Ug"), -1);  // two columns fold alike: neither is chosen
    EXPECT_EQ(c.columnIndex("NADA"), -1);
}

// columnKind is known after open and before the first next, taken from the declared types. The
// text BLOB reads as Text and the binary one as Blob.
TEST_P(DatabaseTest, ColumnKindsComeFromTheDeclaredTypesBeforeAnyRow) {
    Transaction t(db(), true);
    Cursor c = Statement(db(),
                         "SELECT ID, NOME, VALOR, DATA, OBS, TAXA, QTD, GRANDE, SIGLA, MOMENTO,"
                         " CAST('07:08:09' AS TIME) AS H, CAST(NULL AS BLOB SUB_TYPE BINARY) AS B"
                         " FROM CLIENTE")
                   .open(t);
    const std::vector<std::pair<const char*, ColumnKind>> casos = {
        {"ID", ColumnKind::Integer},        {"NOME", ColumnKind::Text},      {"VALOR", ColumnKind::Decimal},
        {"DATA", ColumnKind::Date},         {"OBS", ColumnKind::Text},       {"TAXA", ColumnKind::Float},
        {"QTD", ColumnKind::Integer},       {"GRANDE", ColumnKind::Integer}, {"SIGLA", ColumnKind::Text},
        {"MOMENTO", ColumnKind::Timestamp}, {"H", ColumnKind::Time},         {"B", ColumnKind::Blob},
    };
    ASSERT_EQ(c.columnCount(), static_cast<int>(casos.size()));
    for (const auto& [nome, tipo] : casos)
        EXPECT_EQ(c.columnKind(c.requireColumn(nome)), tipo) << nome;
    // static_cast<int>(casos.size()) is 12, one past the last index 11, so it throws.
    EXPECT_THROW(c.columnKind(static_cast<int>(casos.size())), DbError);
}

// Answers by name are kept per statement: asking again, on other rows and in another cursor of the
// same statement, gives the same column, the same miss and the same error.
TEST_P(DatabaseTest, LookupsByNameGiveTheSameAnswerEveryTime) {
    insert(1, "A");
    insert(2, "B");
    Transaction t(db(), true);
    // The three aliases give one name that two columns fold to ("Ug") and one unquoted alias
    // stored as VALOR.
    Statement s(db(), "SELECT ID AS \"UG\", NOME AS \"ug\", NOME AS valor FROM CLIENTE ORDER BY ID");
    // Two passes open the statement twice, and each name is asked twice per row, so a remembered
    // answer is checked against the first one.
    for (int pass = 0; pass < 2; ++pass) {
        Cursor c = s.open(t);
        for (std::int64_t id = 1; id <= 2; ++id) {
            ASSERT_TRUE(c.next());
            const std::string nome = id == 1 ? "A" : "B";
            for (int again = 0; again < 2; ++again) {
                EXPECT_EQ(c.row().integer("UG"), id);
                EXPECT_EQ(c.row().text("ug"), nome);
                EXPECT_EQ(c.row().text("Valor"), nome);
                EXPECT_EQ(c.columnIndex("VALOR"), 2);
                EXPECT_EQ(c.columnIndex("Ug"), -1);
                EXPECT_EQ(c.columnIndex("NADA"), -1);
                try {
                    (void)c.row().text("Ug");
                    FAIL() << "no error for a name two columns fold to";
                } catch (const DbError& e) {
                    EXPECT_EQ(e.kind(), ErrorKind::MissingColumn);
                    // Asking for a name two columns fold to is a MissingColumn error whose message
                    // says more than one column has that name.
                    EXPECT_THAT(e.what(), HasSubstr("há mais de uma coluna com esse nome"));
                }
                EXPECT_THROW((void)c.row().text("NADA"), DbError);
            }
        }
        EXPECT_FALSE(c.next());
    }
}

// The names a row was asked for are tried first, in the same order, on the next row: a row asked
// in another order, or through one buffer whose text changes, still finds each name's own column.
TEST_P(DatabaseTest, NamesAskedInAnotherOrderOnAnotherRowFindTheirOwnColumns) {
    insert(1, "A");
    insert(2, "B");
    insert(3, "C");
    Transaction t(db(), true);
    Statement s(db(), "SELECT ID, NOME, ID * 10 AS DEZ FROM CLIENTE ORDER BY ID");
    Cursor c = s.open(t);
    struct Ask {
        std::string name;
        std::string expected[3];  // on rows 1, 2 and 3
    };
    // Three orders of names are tried. The first asks each name once. The second skips ID and
    // changes case. The third asks NOME twice, around ID.
    const std::vector<Ask> orders[] = {
        {{"ID", {"1", "2", "3"}}, {"NOME", {"A", "B", "C"}}, {"DEZ", {"10", "20", "30"}}},
        {{"DEZ", {"10", "20", "30"}}, {"nome", {"A", "B", "C"}}},
        {{"NOME", {"A", "B", "C"}},
         {"ID", {"1", "2", "3"}},
         {"NOME", {"A", "B", "C"}},
         {"dez", {"10", "20", "30"}}},
    };
    for (int row = 0; row < 3; ++row) {
        ASSERT_TRUE(c.next());
        // Every order on every row, one after the other (as a row asked several times).
        for (const auto& order : orders) {
            std::string buffer;  // one buffer for every name: same address, other text
            for (const Ask& a : order) {
                // Reusing one buffer keeps the address of the name passed in while its text
                // changes; each lookup must still go by the text.
                buffer = a.name;
                EXPECT_EQ(c.row().text(std::string_view(buffer)), a.expected[row])
                    << a.name << " row " << row;
            }
        }
        EXPECT_THROW((void)c.row().text("NADA"), DbError);
        // After a miss, lookups by name still work on the same row.
        EXPECT_EQ(c.row().text("ID"), std::to_string(row + 1));
    }
}

// A missing column's error carries the asked name and the table in upper case, even though the
// query wrote cliente.
TEST_P(DatabaseTest, MissingColumnNamesColumnAndTable) {
    insert(1, "A");
    Transaction t(db(), true);
    Cursor c = Statement(db(), "SELECT ID, NOME FROM cliente").open(t);
    ASSERT_TRUE(c.next());
    try {
        (void)c.row().text("VALOR");
        FAIL() << "no error for a missing column";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), ErrorKind::MissingColumn);
        EXPECT_EQ(e.arguments(), (std::vector<std::string>{"VALOR", "CLIENTE"}));
        EXPECT_THAT(e.what(), HasSubstr("\"VALOR\""));
    }
}

// Each case reads one expression through one typed getter.
struct GetterCase {
    const char* expression;  // one column named X
    const char* getter;
    const char* expectedText;  // result as text, or nullptr when a Conversion error is expected
};

// Calls the named getter on column X and renders the result as text; any getter name not listed is
// read as a date. Decimals print as units, then "e-", then the scale, so 12.5 shows as 125e-1.
std::string readAs(const Row& row, std::string_view getter) {
    if (getter == "integer") return std::to_string(row.integer("X"));
    if (getter == "number") return std::to_string(row.number("X"));
    if (getter == "decimal") {
        const Decimal d = row.decimal("X");
        return std::to_string(d.units) + "e-" + std::to_string(d.scale);
    }
    const Date d = row.date("X");
    return std::to_string(d.year) + "-" + std::to_string(d.month) + "-" + std::to_string(d.day);
}

TEST_P(DatabaseTest, TypedGettersConvertOrSayWhichColumnFailed) {
    // Text is trimmed and parsed, and an empty text is not 0. A NUMERIC becomes an integer only
    // with no fraction: 3.00 works, 1.50 fails. A comma as the decimal separator is refused. A
    // double of 0.25 becomes 25 at scale 2. Text dates are read as day/month/year and checked, so
    // 30 February fails.
    const GetterCase cases[] = {
        {"CAST(' 42 ' AS VARCHAR(10))", "integer", "42"},
        {"CAST('abc' AS VARCHAR(10))", "integer", nullptr},
        {"CAST('' AS VARCHAR(10))", "integer", nullptr},
        {"CAST(1.50 AS NUMERIC(15,2))", "integer", nullptr},
        {"CAST(3.00 AS NUMERIC(15,2))", "integer", "3"},
        {"CAST(2.5 AS DOUBLE PRECISION)", "integer", nullptr},
        {"CAST('2016-01-01' AS DATE)", "integer", nullptr},
        {"CAST('12.5' AS VARCHAR(10))", "decimal", "125e-1"},
        {"CAST('1,5' AS VARCHAR(10))", "decimal", nullptr},
        {"CAST(0.25 AS DOUBLE PRECISION)", "decimal", "25e-2"},
        {"CAST(7 AS INTEGER)", "decimal", "7e-0"},
        {"CAST('x' AS VARCHAR(10))", "number", nullptr},
        {"CAST('2.5' AS VARCHAR(10))", "number", "2.500000"},
        {"CAST('31/12/2016' AS VARCHAR(10))", "date", "2016-12-31"},
        {"CAST('2016-02-30' AS VARCHAR(10))", "date", nullptr},
        {"CAST(5 AS INTEGER)", "date", nullptr},
    };
    Transaction t(db(), true);
    for (const auto& k : cases) {
        // Each case opens its own cursor in the one shared transaction.
        Cursor c = Statement(db(), std::string("SELECT ") + k.expression + " AS X FROM RDB$DATABASE").open(t);
        ASSERT_TRUE(c.next());
        if (k.expectedText) {
            EXPECT_EQ(readAs(c.row(), k.getter), k.expectedText) << k.expression << " as " << k.getter;
            continue;
        }
        // Each failure must be a Conversion error that names the column X in quotes.
        try {
            const std::string got = readAs(c.row(), k.getter);
            ADD_FAILURE() << k.expression << " as " << k.getter << " gave " << got;
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), ErrorKind::Conversion) << k.expression;
            EXPECT_THAT(e.what(), HasSubstr("\"X\"")) << k.expression;
        }
    }
}

// A Transaction destroyed without commit rolls back both of its statements. After commit the
// transaction is no longer active, and a second commit throws.
TEST_P(DatabaseTest, ScopedTransactionRollsBackUnlessCommitted) {
    insert(1, "A");
    {
        Transaction t(db());
        t.execute("INSERT INTO CLIENTE (ID, NOME) VALUES (2, 'B')");
        t.execute("DELETE FROM CLIENTE WHERE ID = 1");
    }
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(count("WHERE ID = 1"), 1);
    Transaction t(db());
    t.execute("INSERT INTO CLIENTE (ID, NOME) VALUES (2, 'B')");
    EXPECT_TRUE(t.isActive());
    t.commit();
    EXPECT_FALSE(t.isActive());
    EXPECT_EQ(count(), 2);
    EXPECT_THROW(t.commit(), DbError);
}

// A failed statement inside a transaction: the error carries the server's codes, and rolling the
// transaction back leaves the table as it was.
struct FailingWrite {
    // Describes a write that must fail and the server code it should carry; params are bound in
    // order to the question marks.
    const char* name;
    const char* sql;
    std::vector<Param> params;
    std::int64_t expectedCode;
};

TEST_P(DatabaseTest, FailedWritesGiveServerCodesAndLoseNothing) {
    insert(1, "Primeiro");
    insert(2, "Segundo");
    // Each case runs after a successful insert of row 100 in the same transaction. Rolling back
    // must drop that row too, so the count returns to its value before. In the last case NOME
    // grows from 8 or 7 characters to 33 or 32, past the 30 the column holds.
    const FailingWrite cases[] = {
        {"duplicate key",
         "INSERT INTO CLIENTE (ID, NOME) VALUES (?, ?)",
         {std::int64_t{1}, std::string("X")},
         335544665},
        {"null in a required column",
         "INSERT INTO CLIENTE (ID, NOME) VALUES (?, ?)",
         {Null, std::string("X")},
         335544347},
        {"text longer than the column",
         "INSERT INTO CLIENTE (ID, NOME) VALUES (?, ?)",
         {std::int64_t{9}, std::string(31, 'x')},
         335544321},
        {"value grown past the column",
         "UPDATE CLIENTE SET NOME = NOME || ?",
         {std::string(25, 'y')},
         335544321},
    };
    for (const auto& k : cases) {
        const std::int64_t before = count();
        Transaction t(db());
        t.execute("INSERT INTO CLIENTE (ID, NOME) VALUES (100, 'na mesma transação')");
        try {
            t.execute(k.sql, k.params);
            ADD_FAILURE() << k.name << ": no error";
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), ErrorKind::Server) << k.name;
            // hasCode looks for the code anywhere in the server's status, not just the first one.
            EXPECT_TRUE(e.hasCode(k.expectedCode)) << k.name << ": " << e.what();
            EXPECT_NE(e.sqlCode(), 0) << k.name;
            EXPECT_FALSE(e.serverText().empty()) << k.name;
        }
        t.rollback();
        EXPECT_EQ(count(), before) << k.name;
        EXPECT_EQ(count("WHERE ID = 1 AND NOME = 'Primeiro'"), 1) << k.name;
    }
}

// arguments holds the server's message arguments in order: a constraint name, then the table, then
// the key as the server prints it.
TEST_P(DatabaseTest, DuplicateKeyErrorCarriesConstraintTableAndKey) {
    insert(1, "A");
    Transaction t(db());
    try {
        t.execute("INSERT INTO CLIENTE (ID) VALUES (1)");
        FAIL() << "no error";
    } catch (const DbError& e) {
        EXPECT_EQ(e.primaryCode(), 335544665);
        EXPECT_EQ(e.sqlCode(), -803);
        ASSERT_EQ(e.arguments().size(), 3u);
        EXPECT_EQ(e.arguments()[1], "CLIENTE");
        EXPECT_EQ(e.arguments()[2], "(\"ID\" = 1)");
        EXPECT_THAT(e.serverText(), HasSubstr("violation of PRIMARY or UNIQUE KEY constraint"));
    }
}

// params sets waitOnLocks to false, so the second connection's update of the row the first holds
// fails at once, instead of blocking the test.
TEST_P(DatabaseTest, ConcurrentUpdateOfOneRowIsRefusedWithoutWaiting) {
    insert(1, "Original");
    Transaction first(db());
    EXPECT_EQ(first.execute("UPDATE CLIENTE SET NOME = 'Primeira' WHERE ID = 1"), 1);
    Database other = Database::attach(params());
    {
        Transaction second(other);
        try {
            second.execute("UPDATE CLIENTE SET NOME = 'Segunda' WHERE ID = 1");
            ADD_FAILURE() << "no lock conflict";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.hasCode(335544336) || e.hasCode(335544345)) << e.what();
            EXPECT_TRUE(e.hasCode(335544878)) << e.what();
        }
    }
    // Rolling back the first update leaves the original name in place.
    first.rollback();
    EXPECT_EQ(count("WHERE NOME = 'Original'"), 1);
}

// Unknown names fail when the Statement is prepared, before any open or execute.
TEST_P(DatabaseTest, UnknownTableOrColumnFailsWhenPrepared) {
    try {
        Statement(db(), "SELECT NADA FROM CLIENTE");
        FAIL() << "no error";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.hasCode(335544569));
        EXPECT_TRUE(e.hasCode(335544578));  // column unknown
        EXPECT_THAT(e.serverText(), HasSubstr("Column unknown"));
        EXPECT_EQ(e.sqlCode(), -206);
    }
    try {
        Statement(db(), "SELECT * FROM TABELA_QUE_FALTA");
        FAIL() << "no error";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.hasCode(335544580));  // table unknown
        EXPECT_THAT(e.serverText(), HasSubstr("Table unknown"));
        EXPECT_THAT(e.arguments(), ::testing::Contains("TABELA_QUE_FALTA"));
    }
}

// Usage errors come from the layer itself. They cover an unbound parameter, an unknown name or
// position, execute on a query, open on a statement that returns no rows, a transaction control
// statement, and parameters in a plain execute. A date that does not exist fails as Conversion at
// bind time.
TEST_P(DatabaseTest, MisuseIsReportedAsUsage) {
    Transaction t(db());
    Statement s(db(), "SELECT ID FROM CLIENTE WHERE ID = :ID");
    auto kindOf = [](auto&& action) {
        try {
            action();
        } catch (const DbError& e) {
            return e.kind();
        }
        return ErrorKind::Server;  // stands for "no error" here; no case expects it
    };
    EXPECT_EQ(kindOf([&] { s.open(t); }), ErrorKind::Usage);                         // not bound
    EXPECT_EQ(kindOf([&] { s.bind("OUTRO", std::int64_t{1}); }), ErrorKind::Usage);  // no such name
    EXPECT_EQ(kindOf([&] { s.bind(1, std::int64_t{1}); }), ErrorKind::Usage);        // no such position
    EXPECT_EQ(kindOf([&] { s.execute(t); }), ErrorKind::Usage);                      // a query
    EXPECT_EQ(kindOf([&] { s.bind("ID", Date{2016, 2, 30}); }), ErrorKind::Conversion);
    EXPECT_EQ(kindOf([&] { Statement(db(), "DELETE FROM CLIENTE").open(t); }), ErrorKind::Usage);
    EXPECT_EQ(kindOf([&] { Statement(db(), "COMMIT"); }), ErrorKind::Usage);
    EXPECT_EQ(kindOf([&] { t.execute("UPDATE CLIENTE SET NOME = :N"); }), ErrorKind::Usage);
    s.bind("ID", std::int64_t{1});
    // clearBindings leaves the statement unbound again, so open fails as before.
    s.clearBindings();
    EXPECT_EQ(kindOf([&] { s.open(t); }), ErrorKind::Usage);
    Cursor c = Statement(db(), "SELECT ID FROM CLIENTE").open(t);
    // Reading a row before the first next is a Usage error too.
    EXPECT_EQ(kindOf([&] { (void)c.row().text(0); }), ErrorKind::Usage);  // before the first next()
}

// Opening a statement again ends its previous cursor, which then throws Usage on next.
TEST_P(DatabaseTest, ReopeningAStatementEndsItsPreviousCursor) {
    insert(1, "A");
    insert(2, "B");
    Transaction t(db(), true);
    Statement s(db(), "SELECT ID FROM CLIENTE ORDER BY ID");
    Cursor first = s.open(t);
    ASSERT_TRUE(first.next());
    Cursor second = s.open(t);
    // The first cursor was ended; reading on would silently lose its remaining rows.
    try {
        first.next();
        ADD_FAILURE() << "the superseded cursor went on";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), ErrorKind::Usage);
    }
    ASSERT_TRUE(second.next());
    EXPECT_EQ(second.row().integer(0), 1);
    ASSERT_TRUE(second.next());
    EXPECT_EQ(second.row().integer(0), 2);
    EXPECT_FALSE(second.next());
    // Once the rows are done, next keeps returning false rather than throwing.
    EXPECT_FALSE(second.next());
}

// Commit ends the cursors opened in the transaction. Later next and row access throw, and the
// error from next mentions the transaction.
TEST_P(DatabaseTest, CursorEndsWithItsTransaction) {
    insert(1, "A");
    insert(2, "B");
    Transaction t(db());
    Cursor c = Statement(db(), "SELECT ID, OBS FROM CLIENTE ORDER BY ID").open(t);
    ASSERT_TRUE(c.next());
    t.commit();
    try {
        c.next();
        ADD_FAILURE() << "the cursor went on after its transaction ended";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), ErrorKind::Usage);
        EXPECT_THAT(e.what(), HasSubstr("transação"));
    }
    EXPECT_THROW((void)c.row().text("OBS"), DbError);
}

// A statement with RETURNING is opened as a cursor and gives exactly one row; the insert stays
// after commit.
TEST_P(DatabaseTest, ReturningClauseGivesOneRow) {
    Transaction t(db());
    Statement s(db(), "INSERT INTO CLIENTE (ID, NOME) VALUES (:ID, :NOME) RETURNING ID * 10 AS DEZ, NOME");
    s.bind("ID", std::int64_t{4});
    s.bind("NOME", std::string("Ação"));
    Cursor c = s.open(t);
    ASSERT_TRUE(c.next());
    EXPECT_EQ(c.row().integer("DEZ"), 40);
    EXPECT_EQ(c.row().text("NOME"), "Ação");
    EXPECT_FALSE(c.next());
    t.commit();
    EXPECT_EQ(count(), 1);
}

// executeImmediate leaves :N in the procedure body as a variable, instead of taking it as a
// parameter to bind.
TEST_P(DatabaseTest, ProcedureDdlKeepsItsVariables) {
    db().executeImmediate(
        "CREATE OR ALTER PROCEDURE DOBRO (N INTEGER) RETURNS (R INTEGER) AS BEGIN R = :N * 2; SUSPEND; END");
    Transaction t(db(), true);
    Statement s(db(), "SELECT R FROM DOBRO(:N)");
    s.bind("N", std::int64_t{21});
    Cursor c = s.open(t);
    ASSERT_TRUE(c.next());
    EXPECT_EQ(c.row().integer("R"), 42);
}

// close rolls back the open transaction and makes every object that depends on the database throw
// DbError.
TEST_P(DatabaseTest, ClosingTheDatabaseEndsItsTransactionsSafely) {
    insert(1, "A");
    auto t = std::make_unique<Transaction>(db());
    t->execute("DELETE FROM CLIENTE");
    auto s = std::make_unique<Statement>(db(), "SELECT ID FROM CLIENTE");
    auto c = std::make_unique<Cursor>(s->open(*t));
    db().close();
    EXPECT_FALSE(db().isOpen());
    EXPECT_FALSE(t->isActive());
    EXPECT_THROW(Transaction{db()}, DbError);
    EXPECT_THROW(c->next(), DbError);  // and no call into the client with a detached attachment
    EXPECT_THROW(s->open(*t), DbError);
    // The objects are then destroyed after the close, statement first, with the cursor last.
    s.reset();
    t.reset();
    c.reset();
    // A new connection sees the row: the uncommitted delete was rolled back.
    db_ = std::make_unique<Database>(Database::attach(params()));
    EXPECT_EQ(count(), 1);
}

// Rows 1..n of CLIENTE: NOME "N<id>", VALOR id/100, and a BLOB text on every 997th row.
void fillClientes(Database& db, int n) {
    db.executeImmediate(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= " + std::to_string(n) +
        ") DO BEGIN INSERT INTO CLIENTE (ID, NOME, VALOR, OBS) VALUES (:I, 'N' || :I, :I / 100.00, "
        "IIF(MOD(:I, 997) = 0, 'obs ' || :I, NULL)); I = I + 1; END END");
}

// Reading ahead needs at least two hardware threads. hardware_concurrency gives 0 when unknown,
// which also counts as not possible.
bool readAheadPossible() {
    return std::thread::hardware_concurrency() >= 2;
}

// A long cursor goes on fetching on a thread of its own: the rows, their order, BLOB texts read on
// the way and other statements run between rows are the same as when every row is fetched on the
// caller's thread.
TEST_P(DatabaseTest, LongCursorGivesTheSameRowsWhetherItReadsAheadOrNot) {
    constexpr int kRows = 5000;
    fillClientes(db(), kRows);
    for (bool ahead : {true, false}) {
        SCOPED_TRACE(ahead ? "reading ahead" : "row by row");
        // setReadAhead sets the mode for the attachment, and each pass reads the same 5000 rows in
        // its own transaction.
        db().setReadAhead(ahead);
        Transaction t(db(), true);
        Statement s(db(), "SELECT ID, NOME, VALOR, OBS FROM CLIENTE ORDER BY ID");
        Statement lookup(db(), "SELECT NOME FROM CLIENTE WHERE ID = ?");
        Cursor c = s.open(t);
        int expected = 0;
        bool sawReadingAhead = false;
        while (c.next()) {
            ++expected;
            const Row& r = c.row();
            ASSERT_EQ(r.integer("ID"), expected);
            ASSERT_EQ(r.text("NOME"), "N" + std::to_string(expected));
            ASSERT_EQ(r.decimal("VALOR").units, expected);
            ASSERT_EQ(r.decimal("VALOR").scale, 2);
            // Only ids that are multiples of 997 hold an OBS text, as fillClientes wrote them.
            if (expected % 997 == 0) {
                ASSERT_EQ(r.text("OBS"), "obs " + std::to_string(expected));
            } else {
                ASSERT_TRUE(r.isNull("OBS"));
            }
            if (expected % 500 == 0) {
                // Another statement on the same attachment while the cursor's thread may be fetching.
                lookup.bind(0, std::int64_t{kRows + 1 - expected});
                Cursor other = lookup.open(t);
                ASSERT_TRUE(other.next());
                EXPECT_EQ(other.row().text(0), "N" + std::to_string(kRows + 1 - expected));
            }
            // readsAhead may turn true only partway through, so it is collected over the whole
            // run.
            sawReadingAhead = sawReadingAhead || c.readsAhead();
        }
        EXPECT_EQ(expected, kRows);
        EXPECT_FALSE(c.next());
        // With ahead off, or on one hardware thread, the cursor must never read ahead.
        EXPECT_EQ(sawReadingAhead, ahead && readAheadPossible());
    }
}

// A server error met while reading ahead comes after the rows fetched before it, at the same place
// as row by row, and again on a later next().
TEST_P(DatabaseTest, ServerErrorComesAfterTheRowsBeforeItWhetherReadingAheadOrNot) {
    // 1 / (ID - 3000) divides by zero at row 3000, so in both modes 2999 rows come first and the
    // error follows.
    fillClientes(db(), 4000);
    for (bool ahead : {true, false}) {
        SCOPED_TRACE(ahead ? "reading ahead" : "row by row");
        db().setReadAhead(ahead);
        Transaction t(db(), true);
        Cursor c = Statement(db(), "SELECT ID, 1 / (ID - 3000) AS X FROM CLIENTE ORDER BY ID").open(t);
        int rows = 0;
        try {
            while (c.next())
                ++rows;
            ADD_FAILURE() << "the division by zero was not reported";
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), ErrorKind::Server) << e.what();
        }
        EXPECT_EQ(rows, 2999);
        // After the error, next and row access keep throwing rather than going on.
        EXPECT_THROW(c.next(), DbError);
        EXPECT_THROW((void)c.row().integer(0), DbError);
    }
}

// Whatever ends a cursor while its thread is fetching ends the thread too, and the connection goes
// on: the transaction's end, the statement opened again, the cursor dropped, the database closed.
TEST_P(DatabaseTest, EndingACursorThatReadsAheadStopsItsThread) {
    // With fewer than two hardware threads, readingAhead could never return true.
    if (!readAheadPossible()) GTEST_SKIP() << "one processor: cursors never read ahead";
    fillClientes(db(), 3000);
    // Reads up to 1000 rows and reports whether the cursor is reading ahead by then; it gives
    // false if the rows run out first.
    const auto readingAhead = [](Cursor& c) {
        for (int i = 0; i < 1000; ++i) {
            if (!c.next()) return false;
        }
        return c.readsAhead();
    };
    {
        Transaction t(db(), true);
        Cursor c = Statement(db(), "SELECT ID FROM CLIENTE ORDER BY ID").open(t);
        ASSERT_TRUE(readingAhead(c));
        t.commit();
        // Committing while the thread runs must stop the reading ahead at once.
        EXPECT_FALSE(c.readsAhead());
        try {
            c.next();
            ADD_FAILURE() << "the cursor went on after its transaction ended";
        } catch (const DbError& e) {
            EXPECT_THAT(e.what(), HasSubstr("transação"));
        }
    }
    {
        Transaction t(db(), true);
        Statement s(db(), "SELECT ID FROM CLIENTE ORDER BY ID");
        Cursor first = s.open(t);
        ASSERT_TRUE(readingAhead(first));
        Cursor second = s.open(t);
        // Opening the statement again while the first cursor reads ahead ends that cursor; the new
        // one starts from row 1.
        EXPECT_THROW(first.next(), DbError);
        ASSERT_TRUE(second.next());
        EXPECT_EQ(second.row().integer(0), 1);
    }
    {
        Transaction t(db(), true);
        {
            // The cursor is destroyed while it reads ahead, and the commit after it must still
            // succeed.
            Cursor dropped = Statement(db(), "SELECT ID FROM CLIENTE ORDER BY ID").open(t);
            ASSERT_TRUE(readingAhead(dropped));
        }
        t.commit();
    }
    // All 3000 rows remain, since every transaction above only read.
    EXPECT_EQ(count(), 3000);
    {
        auto t = std::make_unique<Transaction>(db(), true);
        auto s = std::make_unique<Statement>(db(), "SELECT ID FROM CLIENTE ORDER BY ID");
        auto c = std::make_unique<Cursor>(s->open(*t));
        ASSERT_TRUE(readingAhead(*c));
        // The database is closed while the cursor reads ahead. The objects are then destroyed
        // cursor first, and a new attachment still finds every row.
        db().close();
        EXPECT_THROW(c->next(), DbError);
        c.reset();
        s.reset();
        t.reset();
        db_ = std::make_unique<Database>(Database::attach(params()));
        EXPECT_EQ(count(), 3000);
    }
}

#ifdef SIMCE_TEST_THROUGH_SERVER
// Only one instantiation is compiled. The server build runs the suite through the server. The
// default build runs it embedded and also builds the DatabaseConnect tests.
INSTANTIATE_TEST_SUITE_P(Server, DatabaseTest, ::testing::Values(Where::Server),
                         [](const auto&) { return std::string("viaServer"); });
#else
INSTANTIATE_TEST_SUITE_P(Embedded, DatabaseTest, ::testing::Values(Where::Embedded),
                         [](const auto&) { return std::string("embedded"); });

// Attaching to a missing file throws a Server error whose text names the file.
TEST(DatabaseConnect, MissingDatabaseFileIsAServerError) {
    test::TempDir folder;
    try {
        Database::attach(embeddedParams(folder.path() / "NAO_EXISTE.FDB"));
        FAIL() << "no error";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), ErrorKind::Server);
        EXPECT_EQ(e.primaryCode(), 335544344);  // I/O error during open
        EXPECT_EQ(e.sqlCode(), -902);
        EXPECT_THAT(e.serverText(), HasSubstr("NAO_EXISTE.FDB"));
    }
}

// Nothing listens on port 1, so attach fails with a network error; neither the message nor any
// argument may contain the password.
TEST(DatabaseConnect, ServerThatIsDownIsANetworkErrorWithoutThePassword) {
    ConnectionParams params;
    params.database = "localhost/1:/srv/nada/ZUNK2016.FDB";  // nothing listens on port 1
    params.user = "USUARIO_TESTE";
    params.password = "s3nh4-n40-vaz4";
    try {
        Database::attach(params);
        FAIL() << "no error";
    } catch (const DbError& e) {
        EXPECT_EQ(e.primaryCode(), 335544721);
        EXPECT_THAT(e.serverText(), HasSubstr("Unable to complete network request"));
        EXPECT_THAT(e.what(), Not(HasSubstr(params.password)));
        for (const auto& a : e.arguments())
            EXPECT_THAT(a, Not(HasSubstr(params.password)));
    }
}

// These charsets are refused as Usage errors, not server errors, so the nonexistent database path
// is never reached.
TEST(DatabaseConnect, CharsetNoneAndUnknownCharsetsAreRefused) {
    for (const char* charset : {"NONE", "ISO8859_1", "LATIN"}) {
        ConnectionParams params;
        params.database = "/nao/importa.fdb";
        params.charset = charset;
        try {
            Database::attach(params);
            ADD_FAILURE() << charset;
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), ErrorKind::Usage) << charset;
        }
    }
}

#endif

}  // namespace
}  // namespace simce::db
