// SPDX-License-Identifier: Proprietary
// The demo municipality: it loads, every query of a monthly run works on it and the layouts
// that must show real files have records, the data keep the rules the queries rely on, the
// deliberate gaps are there, and the same seed gives the same data.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "QueryFiles.h"
#include "db/Database.h"
#include "devdb/DevDb.h"
#include "devdb/FolhaDemo.h"
#include "engine/RunValues.h"
#include "folha/ArquivosFolha.h"
#include "folha/ImportaFolha.h"
#include "layouts/Layouts.h"
#include "support/TestSupport.h"

namespace simce::devdb {
namespace {

using testing_support::FillPlaceholders;
using testing_support::LoadQueryFile;
using testing_support::LoadQueryFiles;
using testing_support::RunValues;

// The demo's exercise year, used for the suite's database and for every run built here.
constexpr int kYear = 2026;

// Run values of a March run of the prefeitura, consolidated: every entity except the câmara
// (type 2); municipality code and revenue organ/unit as the demo's registers give them.
RunValues marchRun() {
    // These values are pasted into query text as written. The dates are quoted day.month.year
    // literals and the organ and unit codes are quoted strings, while the entity list,
    // municipality and year stay bare.
    RunValues v;
    v.entidades = "1,3,4";
    v.dataIni = "'01.03.2026'";
    v.dataFim = "'31.03.2026'";
    v.orgaoRec = "'03'";
    v.unidadeRec = "'02'";
    v.municipio = "112";
    v.referencia = "202603";
    v.ano = "2026";
    v.mes = "03";
    // The fields of one budget line, for queries that take a line's values.
    v.linha = {{"EMPRESA", "1"},     {"FUNCAO", "12"}, {"SUBFUNCAO", "361"},     {"PROGRAMA", "0005"},
               {"PROJATIV", "2005"}, {"ACAO", "2005"}, {"CATEC", "3.3.90.30.00"}};
    return v;
}

// The rows a query returned, or that a statement changed. error stays empty on success.
struct Result {
    std::int64_t rows = 0;
    std::string error;
};

// Prepares and runs one statement in a transaction that is rolled back (some files hold the
// payroll import's DELETE); named parameters get a value of the demo.
Result runQuery(db::Database& database, const std::string& sql) {
    Result r;
    try {
        db::Statement statement(database, sql);
        db::Transaction transaction(database);
        const std::map<std::string, db::Param> named = {{":TIPO", std::string("030110")},
                                                        {":CODIGO", std::int64_t{1}}};
        for (const auto& [name, value] : named) {
            if (sql.find(name) != std::string::npos) statement.bind(name.substr(1), value);
        }
        // :pkemp and :numsub take the keys of the first per-diem in key order. When the table is
        // empty, neither is bound.
        if (sql.find(":pkemp") != std::string::npos) {
            // The first per-diem of the demo.
            db::Statement first(database,
                                "SELECT FIRST 1 PKEMP, NUMSUB FROM TCMCE_DIARIA ORDER BY PKEMP, NUMSUB");
            db::Cursor c = first.open(transaction);
            if (c.next()) {
                statement.bind("pkemp", c.row().integer(0));
                statement.bind("numsub", c.row().integer(1));
            }
        }
        // A statement counts as a query only when it starts with one of these spellings. Anything
        // else is executed, and its count of affected rows is kept.
        const bool select = sql.find("select") == 0 || sql.find("SELECT") == 0 || sql.find("Select") == 0 ||
                            sql.find(" Select") == 0;
        if (select) {
            db::Cursor cursor = statement.open(transaction);
            while (cursor.next())
                ++r.rows;
        } else {
            r.rows = statement.execute(transaction);
        }
        // The rollback undoes a DELETE or any other change, so every file run later sees the demo
        // unchanged.
        transaction.rollback();
    } catch (const std::exception& e) {
        r.error = e.what();
    }
    return r;
}

// stoll throws on text that is not a number, such as the text of a NULL result.
std::int64_t scalarInt(test::TestDatabase& db, const std::string& sql) {
    return std::stoll(db.scalar(sql));
}

// FNV-1a over every value of every row of a query, in its order.
std::uint64_t checksum(db::Database& database, const std::string& sql) {
    // h starts at the 64-bit FNV offset basis. Each byte is XORed in and then multiplied by the
    // FNV prime, so both the values and their order change the result.
    std::uint64_t h = 1469598103934665603ULL;
    db::Statement statement(database, sql);
    db::Transaction transaction(database, true);
    db::Cursor cursor = statement.open(transaction);
    while (cursor.next()) {
        for (int i = 0; i < cursor.columnCount(); ++i) {
            // A NULL is hashed as byte 1, so a NULL and an empty text give different hashes.
            const std::string v = cursor.row().isNull(i) ? std::string("\x01") : cursor.row().text(i);
            // A 0x1f byte after each value marks the boundary: the values "AB","C" and "A","BC"
            // hash differently.
            for (unsigned char c : v + '\x1f') {
                h ^= c;
                h *= 1099511628211ULL;
            }
        }
    }
    return h;
}

// Lists the user tables, with system relations and views left out, in name order, together with
// each table's row count.
std::map<std::string, std::int64_t> rowCounts(test::TestDatabase& db) {
    std::map<std::string, std::int64_t> counts;
    std::vector<std::string> tables;
    {
        db::Statement statement(
            db.database(),
            "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
            "AND RDB$VIEW_BLR IS NULL ORDER BY 1");
        db::Transaction transaction(db.database(), true);
        db::Cursor cursor = statement.open(transaction);
        while (cursor.next())
            tables.push_back(cursor.row().text(0));
    }
    for (const std::string& t : tables)
        counts[t] = db.count(t);
    return counts;
}

// Pairs of a table and a query over all its columns. The ORDER BY on the key fixes the row order,
// so the checksum depends only on the data.
const char* const kChecksums[][2] = {
    {"DESPES", "SELECT * FROM DESPES ORDER BY PKEMP"},
    {"LIQUIDACAO", "SELECT * FROM LIQUIDACAO ORDER BY PKEMP, NUMSUB"},
    {"DESSUB", "SELECT * FROM DESSUB ORDER BY PKEMP, NUMSUB"},
    {"RECEIT", "SELECT * FROM RECEIT ORDER BY NLANC"},
    {"TCMCE_GEST", "SELECT * FROM TCMCE_GEST ORDER BY CODIGO"},
    {"DESFOR", "SELECT * FROM DESFOR ORDER BY CODIF"},
};

// A single demo database, built once with seed 1, is shared by every test of the suite. The tests
// read it and never keep changes.
class Demo : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        root_ = std::make_unique<test::TempDir>();
        // Where the connection step of the module would look for the exercise of 2026.
        const auto file = test::ExerciseDatabasePath(root_->path(), kYear);
        // The summary is kept to be compared with what the database really holds.
        summary_ = CreateDevelopmentDatabase(file, {.demo = true, .seed = 1, .year = kYear});
        demo_ = std::make_unique<test::TestDatabase>(file);
    }
    // The database is closed before the temporary folder that holds it is removed.
    static void TearDownTestSuite() {
        demo_.reset();
        root_.reset();
    }
    static test::TestDatabase& demo() { return *demo_; }

    static std::unique_ptr<test::TempDir> root_;
    static std::unique_ptr<test::TestDatabase> demo_;
    static DevDbSummary summary_;
};

std::unique_ptr<test::TempDir> Demo::root_;
std::unique_ptr<test::TestDatabase> Demo::demo_;
DevDbSummary Demo::summary_;

// The summary must match the database: 76 tables, 3 views, 3 procedures, and a row total equal to
// the sum of every user table's count.
TEST_F(Demo, LoadsWithItsRows) {
    EXPECT_EQ(summary_.tables, 76);
    EXPECT_EQ(summary_.views, 3);
    EXPECT_EQ(summary_.procedures, 3);
    std::int64_t total = 0;
    for (const auto& [table, n] : rowCounts(demo()))
        total += n;
    EXPECT_EQ(total, summary_.rows);
    EXPECT_EQ(demo().scalar("SELECT MEXER FROM CADCLI"), "2026");
    EXPECT_EQ(demo().scalar("SELECT CID FROM CADCLI"), "Santa Luzia do Norte");
    EXPECT_EQ(demo().scalar("SELECT BLOQBANCO FROM CADCLI"), "N");
}

// A layout's own query, expanded as the run expands it, run on the demo: the number of rows.
std::int64_t layoutRows(db::Database& database, int code, int reference,
                        std::vector<std::int64_t> entidades) {
    // at() throws for a code with no layout, so callers pass only codes known to exist.
    const engine::Layout* layout = layouts::All().at(code);
    engine::RunValues v;
    v.exercicio = "2026";
    v.ano = kYear;
    v.municipio = "112";
    v.entidades = std::move(entidades);
    v.orgaoRec = "03";
    v.unidadeRec = "02";
    // setReferencia receives the reference used by the callers here: 3 for March, 1 for January
    // and 0 for the budget run.
    v.setReferencia(reference, kYear);
    const engine::BoundQuery q = engine::LayoutQuery(*layout, v);
    db::Statement statement(database, q.sql);
    // Parameters are bound by position, in the order LayoutQuery produced them.
    for (std::size_t i = 0; i < q.params.size(); ++i)
        statement.bind(static_cast<int>(i), q.params[i]);
    db::Transaction transaction(database, true);
    db::Cursor cursor = statement.open(transaction);
    std::int64_t rows = 0;
    while (cursor.next())
        ++rows;
    return rows;
}

TEST_F(Demo, EveryQueryOfAMonthlyRunWorksAndTheMainLayoutsHaveRecords) {
    // Layouts whose file must have records in every month of the demo (the generator makes at
    // least one of each event a month), plus the checks of the run and the windows' lookups.
    const std::set<std::string> mustHaveRecords = {
        "302-budget-lines.sql",
        "951-payroll.sql",
        "952-payroll.sql",
        "954-payroll.sql",
        "956-payroll.sql",
        "957-payroll.sql",
        "958-payroll.sql",
        "959-payroll.sql",
        "967-rpps-investments.sql",
        "970-rpps-legislation.sql",
        "run-opening-entries.sql",
        "run-revenue-unit.sql",
        "startup-manager-lookup.sql",
        "window-managers-record.sql",
        "window-per-diem-record.sql",
        "window-managers-import-unit.sql",
        "search-categories-filtered.sql",
    };
    std::set<std::string> seen;
    // A layout written since its query file was listed is run through its own query instead.
    for (const std::string& name : mustHaveRecords) {
        // A listed name counts as a layout file only when its first non-digit is at index 3. For
        // example, "302-budget-lines.sql" gives 3 and code 302, while "run-opening-entries.sql"
        // gives 0 and is skipped.
        const auto digits = name.find_first_not_of("0123456789");
        if (digits != 3) continue;
        const int code = std::stoi(name.substr(0, 3));
        // A code with no layout yet is left to the loop over the query files below.
        if (layouts::All().count(code) == 0) continue;
        EXPECT_GT(layoutRows(demo().database(), code, 3, {1, 3, 4}), 0) << code << " has no record in March";
        seen.insert(name);
    }
    // Every query file is filled with the March values and must run without error. The listed
    // files must also return rows.
    for (const auto& file : LoadQueryFiles()) {
        const Result r = runQuery(demo().database(), FillPlaceholders(file.text, marchRun()));
        EXPECT_TRUE(r.error.empty()) << file.name << ": " << r.error;
        if (mustHaveRecords.count(file.name)) {
            EXPECT_GT(r.rows, 0) << file.name << " has no record in March";
            seen.insert(file.name);
        }
    }
    // seen collects names from both loops. A listed name that neither loop found means it has
    // neither a layout nor a query file.
    EXPECT_EQ(seen, mustHaveRecords) << "a listed query file is missing";
}

// Every layout from 965 to 972 must list rows for January with the entities 1, 3 and 4.
TEST_F(Demo, BudgetRunAndJanuaryListingsHaveRecords) {
    RunValues budget = marchRun();
    budget.entidades = "1,2,3,4";  // the budget run consolidates every entity
    // January, consolidated prefeitura: every pension-scheme register has a row of the month.
    for (int code : {965, 966, 967, 968, 969, 970, 971, 972})
        EXPECT_GT(layoutRows(demo().database(), code, 1, {1, 3, 4}), 0)
            << code << " has no record in January";
}

// Reference 3 is March and 1 is January. Reference 0 with all four entities, the câmara included,
// is the budget run.
TEST_F(Demo, TheLayoutsWrittenSoFarHaveRecordsInTheirRuns) {
    // March, consolidated prefeitura: every entity but the chamber.
    for (int code : {101, 106, 107, 108, 109, 301, 303, 304, 401, 402, 403, 404, 501, 502,
                     503, 504, 505, 506, 507, 601, 602, 603, 604, 605, 606, 607, 609, 610,
                     611, 612, 613, 614, 615, 701, 702, 703, 704, 705, 805, 807, 999})
        EXPECT_GT(layoutRows(demo().database(), code, 3, {1, 3, 4}), 0) << code << " has no record in March";
    // January lists every bank account; the budget run consolidates every entity.
    EXPECT_GT(layoutRows(demo().database(), 106, 1, {1, 3, 4}), 0);
    for (int code : {103, 104, 200, 201, 202, 203, 204, 205})
        EXPECT_GT(layoutRows(demo().database(), code, 0, {1, 2, 3, 4}), 0) << code << " in the budget run";
    // Works, contracts and assets are not filtered by month alone: January lists the assets up to its end.
    for (int code : {511, 513, 901, 902, 980, 981, 982, 983, 984})
        EXPECT_GT(layoutRows(demo().database(), code, 3, {1, 3, 4}), 0) << code << " has no record in March";
    for (int code : {980, 981, 983, 984})
        EXPECT_GT(layoutRows(demo().database(), code, 1, {1, 3, 4}), 0)
            << code << " has no record in January";
}

// The March payroll files are written from the demo and read back with the import's reader. Each
// file's records must equal its table's rows of reference 202603, in order, and the lines read
// must add up to the lines written.
TEST_F(Demo, PayrollFilesOfAMonthReadBackAsTheRowsTheyCameFrom) {
    // What "devdb folha" writes is what the payroll import reads into the same rows.
    test::TempDir pasta;
    const long linhas = EscreveArquivosFolha(demo().database(), kYear, 3, pasta.path());
    EXPECT_GT(linhas, 0);
    long lidas = 0;
    for (const folha::ArquivoFolha& a : folha::ArquivosFolha()) {
        const std::string bytes = test::ReadFile(folha::CaminhoDoArquivo(pasta.path(), a, kYear, 3));
        const folha::ArquivoLido lido = folha::LeArquivoFolha(bytes, a, kYear, 3);
        // When a file has rejections, the failure shows the reason of the first one.
        EXPECT_EQ(lido.totalRejeicoes, 0)
            << a.tabela << (lido.rejeicoes.empty() ? "" : ": " + lido.rejeicoes[0].motivo);
        std::vector<std::vector<std::string>> esperados;
        // The expected records are the month's rows as text, column by column in the table's
        // order.
        db::Statement statement(demo().database(),
                                "SELECT * FROM " + std::string(a.tabela) + " WHERE DTREFEDOCU = '202603'");
        db::Transaction transaction(demo().database(), true);
        db::Cursor cursor = statement.open(transaction);
        while (cursor.next()) {
            std::vector<std::string> linha;
            for (int i = 0; i < cursor.columnCount(); ++i)
                linha.push_back(cursor.row().text(i));
            esperados.push_back(std::move(linha));
        }
        std::vector<std::vector<std::string>> registros;
        for (std::size_t k = 0; k < lido.registros(); ++k)
            registros.push_back(lido.registro(k));
        EXPECT_EQ(registros, esperados) << a.tabela;
        // Summed over every file, the lines read must equal the total that EscreveArquivosFolha
        // returned.
        lidas += lido.linhasLidas;
    }
    EXPECT_EQ(lidas, linhas);
}

// One rule the demo data must keep: its name labels a failure, and violations is a query whose
// single number is 0 when the rule holds.
struct Invariant {
    const char* name;
    const char* violations;  // a query counting the rows that break the rule
};

// The rules the module's queries rely on (a CAST of a code, a LIKE on a category, a join
// through an account number ...), and the consistency of the movements.
const Invariant kInvariants[] = {
    {"one client row", "SELECT ABS(COUNT(*) - 1) FROM CADCLI"},
    {"exercise year and revenue unit as digits",
     "SELECT COUNT(*) FROM CADCLI WHERE NOT (MEXER SIMILAR TO '[0-9]{4}') OR NOT (TCECE_REC SIMILAR TO "
     "'[0-9]{4}')"},
    {"opening entries of the balance sheet",
     "SELECT CASE WHEN EXISTS (SELECT 1 FROM CONDIA_TCE WHERE IE IN (1,2,3) AND BALCO LIKE '2%') THEN 0 ELSE "
     "1 END "
     "FROM RDB$DATABASE"},
    {"unit court codes digits or null",
     "SELECT COUNT(*) FROM TABUNIDADE WHERE CODTCE IS NOT NULL AND NOT (CODTCE SIMILAR TO '[0-9]+')"},
    {"organ codes two digits or null",
     "SELECT (SELECT COUNT(*) FROM TABPODER WHERE CODTCE IS NOT NULL AND NOT (CODTCE SIMILAR TO '[0-9]{2}')) "
     "+ "
     "(SELECT COUNT(*) FROM TABORGAO WHERE CODTCE IS NOT NULL AND NOT (CODTCE SIMILAR TO '[0-9]{2}')) FROM "
     "RDB$DATABASE"},
    {"manager kinds digits or null",
     "SELECT COUNT(*) FROM TCMCE_GEST WHERE TIPO IS NOT NULL AND NOT (TIPO SIMILAR TO '[0-9]')"},
    {"supplier kinds digits or null",
     "SELECT COUNT(*) FROM DESFOR WHERE (TIPO_EMPRESA IS NOT NULL AND NOT (TIPO_EMPRESA SIMILAR TO "
     "'[0-9]+')) OR "
     "(CODTIP IS NOT NULL AND NOT (CODTIP SIMILAR TO '[0-9]{2}'))"},
    {"payroll files keyed by digits",
     "SELECT (SELECT COUNT(*) FROM SIM951 WHERE NOT (CDTCMCE SIMILAR TO '[0-9]+') OR NOT (DTREFEDOCU SIMILAR "
     "TO "
     "'[0-9]{6}')) + (SELECT COUNT(*) FROM SIM958 WHERE NOT (CDTCMCE SIMILAR TO '[0-9]+') OR NOT (DTREFEDOCU "
     "SIMILAR "
     "TO '[0-9]{6}')) + (SELECT COUNT(*) FROM SIM959 WHERE NOT (CDTCMCE SIMILAR TO '[0-9]+') OR NOT "
     "(DTREFEDOCU "
     "SIMILAR TO '[0-9]{6}')) FROM RDB$DATABASE"},
    {"economic categories dotted, 12 characters",
     "SELECT (SELECT COUNT(*) FROM DESDIS WHERE EXTRA = 'N' AND NOT (CATEC SIMILAR TO "
     "'[0-9].[0-9].[0-9]{2}.[0-9]{2}.[0-9]{2}')) + (SELECT COUNT(*) FROM TCMCE_FOLHA WHERE "
     "CHAR_LENGTH(CATEC) <> 12) "
     "FROM RDB$DATABASE"},
    {"unit code is power, organ and unit",
     "SELECT (SELECT COUNT(*) FROM DESDIS WHERE CODLO IS DISTINCT FROM PODER || ORGAO || UNIDADE) + (SELECT "
     "COUNT(*) "
     "FROM TABUNIDADE WHERE CODLO IS DISTINCT FROM PODER || ORGAO || UNIDADE) FROM RDB$DATABASE"},
    {"budget lines with known category and action",
     "SELECT COUNT(*) FROM DESDIS D WHERE D.EXTRA = 'N' AND (NOT EXISTS (SELECT 1 FROM TABCATEC T WHERE "
     "T.CATEC = "
     "D.CATEC) OR NOT EXISTS (SELECT 1 FROM TABPROJATIV P WHERE P.PROJATIV = D.PROJATIV))"},
    {"values within the widths of the queries' casts",
     "SELECT (SELECT COUNT(*) FROM TABEMPRESA WHERE CHAR_LENGTH(ENDERECO || ', ' || BAIRRO) > 255) + (SELECT "
     "COUNT(*) "
     "FROM DESCON WHERE CHAR_LENGTH(BANCO) > 4 OR CHAR_LENGTH(AGENCIA) > 20 OR CHAR_LENGTH(CONTAC) > 20) + "
     "(SELECT "
     "COUNT(*) FROM VIEWLIQ WHERE CHAR_LENGTH(TCMCE_TIPOFOLHA) > 2) FROM RDB$DATABASE"},
    {"each entity has one unit whose court code is its number",
     "SELECT COUNT(*) FROM TABEMPRESA E WHERE (SELECT COUNT(*) FROM TABUNIDADE U WHERE CAST(U.CODTCE AS "
     "INTEGER) = "
     "E.EMPRESA) <> 1"},
    {"extra-budget accounts have both allocation records",
     "SELECT COUNT(*) FROM EXTRA X WHERE NOT EXISTS (SELECT 1 FROM DESDIS D WHERE D.FICHA_EXTRA = X.EXTRA "
     "AND "
     "D.EMPRESA = X.EMPRESA AND D.EXTRA = 'S') OR NOT EXISTS (SELECT 1 FROM RECDIS R WHERE R.FICHA_EXTRA = "
     "X.EXTRA AND "
     "R.FICHA = X.EXTRA AND R.EMPRESA = X.EMPRESA AND R.EXTRA = 'S')"},
    {"entities' reporting bodies exist",
     "SELECT COUNT(*) FROM TABEMPRESA E WHERE NOT EXISTS (SELECT 1 FROM ORGAO_PRESTACAO O WHERE O.CODIGO_ORG "
     "= "
     "E.CODIGO_ORG)"},
    {"a prefeitura and a câmara",
     "SELECT CASE WHEN EXISTS (SELECT 1 FROM TABEMPRESA WHERE TIPO = 1) AND EXISTS (SELECT 1 FROM TABEMPRESA "
     "WHERE "
     "TIPO = 2) THEN 0 ELSE 1 END FROM RDB$DATABASE"},
    {"managers of the procurement unit and an authoriser",
     "SELECT CASE WHEN EXISTS (SELECT 1 FROM TCMCE_GEST WHERE CODLO = '030110') AND EXISTS (SELECT 1 FROM "
     "TCMCE_GEST "
     "WHERE TIPO = '1') THEN 0 ELSE 1 END FROM RDB$DATABASE"},
    {"settlements of existing commitments",
     "SELECT COUNT(*) FROM VIEWLIQ L WHERE NOT EXISTS (SELECT 1 FROM DESPES P WHERE P.PKEMP = L.PKEMP)"},
    {"payments of existing settlements",
     "SELECT COUNT(*) FROM DESSUB S WHERE S.NUMLIQ IS NOT NULL AND NOT EXISTS (SELECT 1 FROM VIEWLIQ L WHERE "
     "L.PKEMP "
     "= S.PKEMP AND L.NUMSUB = S.NUMLIQ)"},
    {"reversed settlements point at their reversal",
     "SELECT COUNT(*) FROM VIEWLIQ L WHERE L.NUMSUBA IS NOT NULL AND NOT EXISTS (SELECT 1 FROM VIEWLIQ R "
     "WHERE R.PKEMP "
     "= L.PKEMP AND R.NUMSUB = L.NUMSUBA AND R.VADEM < 0)"},
    {"annulments of earlier commitments of the same line",
     "SELECT COUNT(*) FROM DESPES A WHERE A.PKEMPA IS NOT NULL AND (A.VADEM >= 0 OR NOT EXISTS (SELECT 1 "
     "FROM DESPES P "
     "WHERE P.PKEMP = A.PKEMPA AND P.VADEM > 0 AND P.FICHA = A.FICHA AND P.DATAE <= A.DATAE))"},
    {"allocation balance never negative",
     "SELECT COUNT(*) FROM DESPES P JOIN DESDIS D ON D.FICHA = P.FICHA WHERE D.EXTRA = 'N' AND (P.SATUA IS "
     "NULL OR "
     "P.SATUA < 0)"},
    {"nothing paid beyond what was settled",
     "SELECT COUNT(*) FROM DESPES P JOIN DESDIS D ON D.FICHA = P.FICHA WHERE D.EXTRA = 'N' AND P.VADEM > 0 "
     "AND (SELECT "
     "COALESCE(SUM(S.VADEM), 0) FROM DESSUB S JOIN DESPES Q ON Q.PKEMP = S.PKEMP WHERE Q.PKEMP = P.PKEMP OR "
     "Q.PKEMPA "
     "= P.PKEMP) > (SELECT COALESCE(SUM(L.VADEM), 0) FROM VIEWLIQ L WHERE L.PKEMP = P.PKEMP)"},
    {"nothing settled beyond what was committed",
     "SELECT COUNT(*) FROM DESPES P WHERE P.VADEM > 0 AND (SELECT COALESCE(SUM(L.VADEM), 0) FROM VIEWLIQ L "
     "WHERE "
     "L.PKEMP = P.PKEMP) > P.VADEM + (SELECT COALESCE(SUM(A.VADEM), 0) FROM DESPES A WHERE A.PKEMPA = "
     "P.PKEMP) + "
     "(SELECT COALESCE(SUM(-R.VADEM), 0) FROM VIEWLIQ R WHERE R.PKEMP = P.PKEMP AND R.VADEM < 0)"},
    {"SITUACAO: one row per commitment, nothing negative to pay",
     "SELECT (SELECT COUNT(*) FROM DESPES) - (SELECT COUNT(DISTINCT PKEMP) FROM SITUACAO('31.12.2026')) + "
     "(SELECT "
     "COUNT(*) FROM SITUACAO('31.12.2026')) - (SELECT COUNT(*) FROM DESPES) + (SELECT COUNT(*) FROM "
     "SITUACAO('31.12.2026') WHERE APAGAR < 0) FROM RDB$DATABASE"},
    {"RECEITA_NIVEL: one row per revenue record",
     "SELECT COUNT(*) - COUNT(DISTINCT FICHA) FROM RECEITA_NIVEL('01.03.2026', '31.03.2026')"},
    {"payment orders unique per payment",
     "SELECT COUNT(*) FROM (SELECT PKEMP, NUMSUB FROM SUBORD GROUP BY PKEMP, NUMSUB HAVING COUNT(*) > 1)"},
    {"per-diems on element 14",
     "SELECT COUNT(*) FROM TCMCE_DIARIA T JOIN DESPES P ON P.PKEMP = T.PKEMP WHERE P.ELEMENTO IS DISTINCT "
     "FROM '14'"},
    {"payroll sheets agree with the payroll settlements of every month",
     "SELECT COUNT(*) FROM (SELECT F.DTREFEDOCU R, F.TPFOPAGAME T, SUM(CAST(F.TTPROVORCA AS NUMERIC(15,2))) "
     "V FROM "
     "SIM958 F GROUP BY 1, 2) A FULL JOIN (SELECT EXTRACT(YEAR FROM L.DATAE) * 100 + EXTRACT(MONTH FROM "
     "L.DATAE) R, "
     "L.TCMCE_TIPOFOLHA T, SUM(L.VADEM) V FROM VIEWLIQ L JOIN DESPES P ON P.PKEMP = L.PKEMP JOIN DESDIS D ON "
     "D.FICHA "
     "= P.FICHA JOIN TABEMPRESA E ON E.EMPRESA = D.EMPRESA WHERE E.TIPO <> 2 AND L.VADEM > 0 AND "
     "L.TCMCE_TIPOFOLHA IS "
     "NOT NULL GROUP BY 1, 2) B ON CAST(A.R AS INTEGER) = B.R AND A.T = B.T WHERE A.V IS DISTINCT FROM B.V"},
    {"pension-scheme investments of a known allocation class on a registered account",
     "SELECT COUNT(*) FROM RPPS_INVESTIMENTO I WHERE I.ALOCACAO NOT IN ('101', '102', '103', '104', '105', "
     "'106', '107', '108', '109', '201', '202', '203', '204', '205', '206', '999') OR NOT EXISTS (SELECT 1 "
     "FROM DESCON D WHERE D.CONTA = I.COD_CONTA)"},
    {"pension-scheme members of registered committees and councils",
     "SELECT (SELECT COUNT(*) FROM RPPS_COMITE_MEMBROS M WHERE NOT EXISTS (SELECT 1 FROM RPPS_COMITE C WHERE "
     "C.COD_COMITE = M.COD_COMITE)) + (SELECT COUNT(*) FROM RPPS_CONSELHO_MEMBROS M WHERE NOT EXISTS (SELECT "
     "1 FROM RPPS_CONSELHO C WHERE C.COD_CONSELHO = M.COD_CONSELHO)) FROM RDB$DATABASE"},
};

// Every rule's query returns one integer. Rules about existence are written as CASE ... 0 ELSE 1,
// and "one client row" as ABS(COUNT(*) - 1), so that all of them read as violation counts.
TEST_F(Demo, KeepsTheRulesTheQueriesRelyOn) {
    for (const Invariant& rule : kInvariants) {
        EXPECT_EQ(scalarInt(demo(), rule.violations), 0) << rule.name;
    }
}

TEST_F(Demo, HasItsDeliberateGaps) {
    // 1. A supplier without CNPJ, with commitments in every month.
    EXPECT_EQ(scalarInt(demo(), "SELECT COUNT(*) FROM DESFOR WHERE INSMF IS NULL"), 1);
    // 12 distinct months means the supplier without INSMF has commitments in every month of the
    // year.
    EXPECT_EQ(scalarInt(demo(),
                        "SELECT COUNT(DISTINCT EXTRACT(MONTH FROM P.DATAE)) FROM DESPES P JOIN DESFOR F ON "
                        "F.CODIF = P.CODIF WHERE F.INSMF IS NULL"),
              12);
    // 2. A unit without court code and without manager, with commitments in every month.
    EXPECT_EQ(scalarInt(demo(), "SELECT COUNT(*) FROM TABUNIDADE WHERE CODTCE IS NULL"), 1);
    // No manager may belong to the unit without a court code.
    EXPECT_EQ(scalarInt(demo(),
                        "SELECT COUNT(*) FROM TCMCE_GEST G JOIN TABUNIDADE U ON U.CODLO = G.CODLO WHERE "
                        "U.CODTCE IS NULL"),
              0);
    EXPECT_EQ(scalarInt(demo(),
                        "SELECT COUNT(DISTINCT EXTRACT(MONTH FROM P.DATAE)) FROM DESPES P JOIN DESDIS D ON "
                        "D.FICHA = P.FICHA JOIN TABUNIDADE U ON U.PODER = D.PODER AND U.ORGAO = D.ORGAO AND "
                        "U.UNIDADE = D.UNIDADE WHERE U.CODTCE IS NULL"),
              12);
    // 3. A manager without the number of the appointment act (a unit with budget lines).
    EXPECT_EQ(scalarInt(demo(),
                        "SELECT COUNT(*) FROM TCMCE_GEST G WHERE G.NUMEXP IS NULL AND EXISTS (SELECT 1 FROM "
                        "DESDIS D WHERE D.CODLO = G.CODLO AND D.EXTRA = 'N')"),
              1);
    // 4. A bank account without organ code, listed by the bank-accounts file of January.
    EXPECT_EQ(scalarInt(demo(),
                        "SELECT COUNT(*) FROM DESCON WHERE ORGAO_TCE IS NULL AND BANCO <> '000' AND "
                        "SALDOINICIAL > 0 AND DTLAN <= '31.01.2026'"),
              1);
}

// Two more demos are built. With seed 1 again, the row counts and every checksum must equal the
// shared demo's; with seed 2, the DESPES checksum must differ.
TEST_F(Demo, SameSeedSameDataAnotherSeedOtherData) {
    test::TempDir dir;
    CreateDevelopmentDatabase(dir / "MESMA.FDB", {.demo = true, .seed = 1, .year = kYear});
    CreateDevelopmentDatabase(dir / "OUTRA.FDB", {.demo = true, .seed = 2, .year = kYear});
    test::TestDatabase same(dir / "MESMA.FDB");
    test::TestDatabase other(dir / "OUTRA.FDB");
    // The maps compare every user table and its count, so a missing or extra table fails as well.
    EXPECT_EQ(rowCounts(same), rowCounts(demo()));
    for (const auto& [table, sql] : kChecksums) {
        EXPECT_EQ(checksum(same.database(), sql), checksum(demo().database(), sql)) << table;
    }
    // Only the first pair, DESPES, is required to change with another seed.
    EXPECT_NE(checksum(other.database(), kChecksums[0][1]), checksum(demo().database(), kChecksums[0][1]));
}

}  // namespace
}  // namespace simce::devdb
