// SPDX-License-Identifier: Proprietary
// The development schema: the objects the queries name, the column rules they rely on, the
// module's own tables, and the behaviour of the views and procedures (worked out on small
// fixtures from their definitions).
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "db/Database.h"
#include "folha/ArquivosFolha.h"
#include "layouts/Layouts.h"
#include "support/TestSupport.h"

namespace simce::devdb {
namespace {

using db::Null;

std::vector<std::string> column(test::TestDatabase& db, const std::string& sql) {
    std::vector<std::string> values;
    db::Statement statement(db.database(), sql);
    db::Transaction transaction(db.database(), true);
    db::Cursor cursor = statement.open(transaction);
    while (cursor.next())
        values.push_back(cursor.row().text(0));
    return values;
}

TEST(Schema, HasEveryObjectTheQueriesName) {
    test::FreshDatabase db;
    const char* const tables[] = {
        // host tables
        "CADCLI", "TABEMPRESA", "TABPODER", "TABORGAO", "TABUNIDADE", "DESDIS", "DESORC", "DESALD",
        "CADDECRETO", "PARAMORC", "RECORC", "RECTAB", "RECDIS", "RECEIT", "DESCON", "VINGRUPO", "VINCODIGO",
        "EXTRA", "FONGRUPO", "FONGRUPOTIPO", "FONCODIGO", "TABCATEC", "TABPROJATIV", "TABPROGRAMA", "DESPES",
        "DESSUB", "DESCSUB", "RATEIO_PAGAMENTO", "NOTA", "SUBORD", "DESFOR", "CADLIC", "LICITCOMISS",
        "COMISSAO", "MEMBROS", "PROLIC", "CADPRO", "CADEST", "CONTRATOS", "CADOBRA", "TRANSFERENCIA",
        "TRANSFENTIDADE", "ORGAO_PRESTACAO", "PT_CADPAT", "PT_MOVBEM", "PT_CADPATS", "PT_CADPATD", "CADRUA",
        "CADBAIRRO", "CONDIA_TCE", "CONPLA_TCE", "CONPLA_TCE_MES",
        // the module's tables
        "TCMCE_GEST", "TCMCE_RESP", "TCMCE_FOLHA", "TCMCE_OBRA", "TCMCE_DIARIA", "SIM951", "SIM952", "SIM953",
        "SIM954", "SIM955", "SIM956", "SIM957", "SIM958", "SIM959", "RPPS_LEGISLACAO", "RPPS_COMITE",
        "RPPS_COMITE_MEMBROS", "RPPS_INVESTIMENTO", "RPPS_CONSELHO", "RPPS_CONSELHO_MEMBROS",
        "RPPS_ALOCACAO_RECURSOS", "RPPS_PARCELAMENTO",
        // views
        "VIEWLIQ", "VIEWLIQ_ITEM", "VIEWVAPAG"};
    const std::vector<std::string> relations = column(
        db, "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0");
    for (const char* t : tables) {
        EXPECT_NE(std::find(relations.begin(), relations.end(), t), relations.end()) << t;
    }
    const std::vector<std::string> procedures = column(db,
                                                       "SELECT TRIM(RDB$PROCEDURE_NAME) FROM RDB$PROCEDURES "
                                                       "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1");
    EXPECT_EQ(procedures, (std::vector<std::string>{"RECEITA_NIVEL", "SITUACAO", "VIEWVAPAG_ORDPG"}));
}

TEST(Schema, TextIsVaryingAndDatesAreDates) {
    test::FreshDatabase db;
    // CHAR would pad values with blanks, which the queries' exact comparisons and LIKE see.
    EXPECT_EQ(
        column(db,
               "SELECT TRIM(R.RDB$RELATION_NAME) || '.' || TRIM(R.RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS R "
               "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE JOIN RDB$RELATIONS T ON "
               "T.RDB$RELATION_NAME = R.RDB$RELATION_NAME WHERE COALESCE(T.RDB$SYSTEM_FLAG, 0) = 0 AND "
               "F.RDB$FIELD_TYPE = 14"),
        std::vector<std::string>{});
    // Period filters compare with 'dd.mm.yyyy' literals and EXTRACT needs a date; the payroll
    // files keep their dates as the file's text.
    EXPECT_EQ(
        column(db,
               "SELECT TRIM(R.RDB$RELATION_NAME) || '.' || TRIM(R.RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS R "
               "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE JOIN RDB$RELATIONS T ON "
               "T.RDB$RELATION_NAME = R.RDB$RELATION_NAME WHERE COALESCE(T.RDB$SYSTEM_FLAG, 0) = 0 AND "
               "T.RDB$RELATION_NAME NOT STARTING WITH 'SIM' AND (R.RDB$FIELD_NAME STARTING WITH 'DT' OR "
               "R.RDB$FIELD_NAME STARTING WITH 'DATA') AND F.RDB$FIELD_TYPE <> 12"),
        std::vector<std::string>{});
}

// The import stores item n of a payroll line in column n, so each table must have exactly the
// columns of its file, in the file's order: the import's list, which the payroll layouts select too.
TEST(Schema, PayrollTablesHaveTheFileColumnsInOrder) {
    test::FreshDatabase db;
    for (const folha::ArquivoFolha& arquivo : folha::ArquivosFolha()) {
        const std::vector<std::string> expected(arquivo.colunas.begin(), arquivo.colunas.end());
        EXPECT_EQ(
            column(db, "SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = '" +
                           std::string(arquivo.tabela) + "' ORDER BY RDB$FIELD_POSITION"),
            expected)
            << arquivo.tabela;
        const std::string query(layouts::All().at(arquivo.codigo)->query);
        std::smatch m;
        ASSERT_TRUE(std::regex_search(query, m, std::regex("SELECT\\s+([\\s\\S]*?)\\s+FROM")))
            << arquivo.codigo;
        std::vector<std::string> selected;
        const std::string list = m[1].str();
        const std::regex item("[A-Z_0-9]+");
        for (auto it = std::sregex_iterator(list.begin(), list.end(), item); it != std::sregex_iterator();
             ++it)
            selected.push_back(it->str());
        EXPECT_EQ(selected, expected) << "layout " << arquivo.codigo;
    }
}

TEST(Schema, NewManagersAreNumberedAfterTheHighestCode) {
    test::FreshDatabase db;
    // Imported managers carry their own codes; a row saved by the window arrives with 0.
    for (int codigo : {1, 2, 3})
        db.insert("TCMCE_GEST", {{"CODIGO", codigo}, {"NOME", "IMPORTADO"}});
    db.insert("TCMCE_GEST", {{"CODIGO", 0}, {"NOME", "NOVO"}});
    db.insert("TCMCE_GEST", {{"CODIGO", Null}, {"NOME", "OUTRO"}});
    EXPECT_EQ(db.scalar("SELECT CODIGO FROM TCMCE_GEST WHERE NOME = 'NOVO'"), "4");
    EXPECT_EQ(db.scalar("SELECT CODIGO FROM TCMCE_GEST WHERE NOME = 'OUTRO'"), "5");
}

TEST(Schema, AllocationRecordsReadTheCourtCodeOfTheirExtraBudgetAccount) {
    test::FreshDatabase db;
    db.insert("EXTRA",
              {{"EXTRA", 900001}, {"EMPRESA", 1}, {"BALCO", "218810102"}, {"BALCO_TCE", "218810102"}});
    db.insert(
        "DESDIS",
        {{"FICHA", 900001}, {"EMPRESA", 1}, {"EXTRA", "S"}, {"FICHA_EXTRA", 900001}, {"BALCO", "218810102"}});
    db.insert(
        "RECDIS",
        {{"FICHA", 900001}, {"EMPRESA", 1}, {"EXTRA", "S"}, {"FICHA_EXTRA", 900001}, {"BALCO", "218810102"}});
    db.insert("DESDIS", {{"FICHA", 7}, {"EMPRESA", 1}, {"EXTRA", "N"}, {"BALCO", "333"}});
    EXPECT_EQ(db.scalar("SELECT BALCO_TCE FROM DESDIS WHERE FICHA = 900001"), "218810102");
    // The relationship window edits the code on EXTRA; the layouts see it on the records.
    db.execute("UPDATE EXTRA SET BALCO_TCE = '100040000' WHERE EXTRA = 900001");
    EXPECT_EQ(db.scalar("SELECT BALCO_TCE FROM DESDIS WHERE FICHA = 900001"), "100040000");
    EXPECT_EQ(db.scalar("SELECT BALCO_TCE FROM RECDIS WHERE FICHA = 900001"), "100040000");
    EXPECT_EQ(db.scalar("SELECT COALESCE(BALCO_TCE, BALCO) FROM DESDIS WHERE FICHA = 7"), "333");
}

TEST(Schema, AnotherUserCanReadWriteAndCallTheProcedures) {
    test::FreshDatabase owner;
    owner.close();
    db::ConnectionParams params = test::EmbeddedParams(owner.file());
    params.user = "OUTRO_USUARIO";
    db::Database other = db::Database::attach(params);
    other.executeImmediate("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO) VALUES (1, 'PREFEITURA', 1)");
    other.executeImmediate("INSERT INTO TCMCE_GEST (CODIGO, NOME) VALUES (0, 'NOVO')");
    db::Transaction transaction(other, true);
    for (const char* sql : {"SELECT COUNT(*) FROM TABEMPRESA", "SELECT COUNT(*) FROM TCMCE_GEST",
                            "SELECT COUNT(*) FROM VIEWVAPAG", "SELECT COUNT(*) FROM SITUACAO('31.12.2026')",
                            "SELECT COUNT(*) FROM RECEITA_NIVEL('01.01.2026', '31.01.2026')",
                            "SELECT COUNT(*) FROM VIEWVAPAG_ORDPG('01.01.2026', '31.01.2026')"}) {
        db::Statement statement(other, sql);
        db::Cursor cursor = statement.open(transaction);
        ASSERT_TRUE(cursor.next()) << sql;
    }
}

// A commitment of 1000.00 on 10 March, paid 300.00 on 15 March and 200.00 on 20 April; its
// annulment of 100.00 on 25 March, with 50.00 of the payment coming back on 26 March; another
// commitment of 500.00 on 5 April.
void commitments(test::TestDatabase& db) {
    db.insertRows("DESPES", {"PKEMP", "FICHA", "DATAE", "VADEM", "PKEMPA"},
                  {{1, 10, Date{2026, 3, 10}, Decimal{100000, 2}, Null},
                   {2, 10, Date{2026, 3, 25}, Decimal{-10000, 2}, 1},
                   {3, 11, Date{2026, 4, 5}, Decimal{50000, 2}, Null}});
    db.insertRows("DESSUB", {"PKEMP", "NUMSUB", "NUMLIQ", "DTPAG", "VADEM"},
                  {{1, 1, 1, Date{2026, 3, 15}, Decimal{30000, 2}},
                   {1, 2, 2, Date{2026, 4, 20}, Decimal{20000, 2}},
                   {2, 1, Null, Date{2026, 3, 26}, Decimal{-5000, 2}}});
    db.insertRows("SUBORD", {"PKEMP", "NUMSUB", "ORDPGSEQ"}, {{1, 1, 501}, {1, 2, 502}});
}

TEST(Schema, SituacaoGivesWhatIsLeftToPayPerCommitment) {
    test::FreshDatabase db;
    commitments(db);
    // 31 March: 1000 - 100 annulled - 300 paid + 50 returned = 650; the annulment carries 0;
    // the April commitment is not there yet.
    EXPECT_EQ(column(db, "SELECT PKEMP || ':' || APAGAR FROM SITUACAO('31.03.2026') ORDER BY PKEMP"),
              (std::vector<std::string>{"1:650.00", "2:0.00"}));
    // 30 April: the second payment of 200 too; the new commitment is still to pay in full.
    EXPECT_EQ(column(db, "SELECT PKEMP || ':' || APAGAR FROM SITUACAO('30.04.2026') ORDER BY PKEMP"),
              (std::vector<std::string>{"1:450.00", "2:0.00", "3:500.00"}));
}

TEST(Schema, PaymentsOfAPeriodWithTheirOrderSequence) {
    test::FreshDatabase db;
    commitments(db);
    EXPECT_EQ(column(db,
                     "SELECT PKEMP || '/' || NUMSUB || ' ' || DTPAG || ' ' || COALESCE(ORDPGSEQ, '-') FROM "
                     "VIEWVAPAG_ORDPG('01.03.2026', '31.03.2026') ORDER BY PKEMP, NUMSUB"),
              (std::vector<std::string>{"1/1 2026-03-15 501", "2/1 2026-03-26 -"}));
    // The payments view carries the commitment's allocation record and the signed amount.
    EXPECT_EQ(column(db, "SELECT FICHA || ' ' || VAPAG FROM VIEWVAPAG ORDER BY PKEMP, NUMSUB"),
              (std::vector<std::string>{"10 300.00", "10 200.00", "10 -50.00"}));
}

TEST(Schema, RevenuePerRecordWithTheCodeLevels) {
    test::FreshDatabase db;
    db.insertRows("RECDIS", {"FICHA", "CODRE", "EMPRESA", "EXTRA", "TOTOR"},
                  {{1, "1721010200", 1, "N", Decimal{120000, 2}},
                   {2, "1112020000", 1, "N", Decimal{5000, 2}},
                   {3, "218810102", 1, "S", Decimal{0, 2}}});
    db.insertRows("RECEIT", {"NLANC", "FICHA", "DTLAN", "VAREC"},
                  {{1, 1, Date{2026, 2, 15}, Decimal{10000, 2}},
                   {2, 1, Date{2026, 3, 10}, Decimal{5000, 2}},
                   {3, 1, Date{2026, 3, 20}, Decimal{-2000, 2}},
                   {4, 1, Date{2026, 4, 5}, Decimal{7000, 2}},
                   {5, 3, Date{2026, 3, 5}, Decimal{999, 2}}});
    // March: 50 - 20 in the month, 100 + 50 - 20 to its end; the record without entries gives
    // zeros; the extra-budget record is not budget revenue.
    EXPECT_EQ(
        column(db,
               "SELECT FICHA || ' ' || N2 || ' ' || N3 || ' ' || N4 || ' ' || N5 || ' ' || N6 || ' ' || "
               "ORCADA_INICIAL || ' ' || MES || ' ' || ATUAL FROM RECEITA_NIVEL('01.03.2026', '31.03.2026') "
               "ORDER BY FICHA"),
        (std::vector<std::string>{"1 1 17 1721 172101 1721010200 1200.00 30.00 130.00",
                                  "2 1 11 1112 111202 1112020000 50.00 0.00 0.00"}));
}

}  // namespace
}  // namespace simce::devdb
