// SPDX-License-Identifier: Proprietary
// The extra-budget balances (303 and 304) sum their receipts and payments once, grouped, where the
// court's queries look the month and year-to-date figures up with two correlated subqueries per record.
// Both forms run here on a fixture made of the cases where grouping could go wrong, and must return the
// same rows: accounts spread over several records, an entity matched by two units or by none, a 3237
// record sharing its court code with another account, receipts or payments after the month, of an
// entity outside the run or of a record that is not extra-budget, negative receipts, records sharing
// their extra-budget record and the first four digits of their local code, records without an
// extra-budget record or local code, and remainder years with and without a value.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "db/Database.h"
#include "devdb/ScriptRunner.h"
#include "engine/Layout.h"
#include "engine/RunValues.h"
#include "layouts/Layouts.h"
#include "support/TestSupport.h"

using namespace simce;

namespace {

// The queries as the court's layouts give them: the month and the year to date looked up per record.
constexpr std::string_view kPorRegistro303 = R"sql(SELECT
  E.EMPRESA,
  COALESCE(R.BALCO_TCE, R.BALCO) AS COD_TCE,
  TU.ORGAO,
  TU.UNIDADE,
  CAST(SUM(A.VAREC) AS DOUBLE PRECISION) AS "ACUMULADO",
  COALESCE ((
    SELECT CAST(SUM(MA.VAREC) AS DOUBLE PRECISION)
    FROM RECEIT MA
      INNER JOIN RECDIS     MR ON MR.FICHA = MA.FICHA
      INNER JOIN RECTAB     MT ON MT.CODRE = MR.CODRE
      INNER JOIN TABEMPRESA ME ON ME.EMPRESA = MR.EMPRESA
      LEFT JOIN TABUNIDADE MTU ON CAST(MTU.CODTCE AS INTEGER) = MR.EMPRESA
    WHERE (MR.EXTRA='S')
      AND (MA.DTLAN >= {DATA_INI} AND  MA.DTLAN <= {DATA_FIM})
      AND (ME.EMPRESA = E.EMPRESA)
      AND (COALESCE(MR.BALCO_TCE, MR.BALCO)= COALESCE(R.BALCO_TCE, R.BALCO))
  ), 0) AS "MES"
FROM
  RECEIT A
  INNER JOIN RECDIS     R ON R.FICHA   = A.FICHA
  INNER JOIN RECTAB     T ON T.CODRE   = R.CODRE
  INNER JOIN TABEMPRESA E ON E.EMPRESA = R.EMPRESA
  LEFT JOIN TABUNIDADE TU ON CAST(TU.CODTCE AS INTEGER) = R.EMPRESA
WHERE
  (R.EXTRA='S')
  AND (A.DTLAN <= {DATA_FIM})
  AND (E.EMPRESA IN ({ENTIDADES}))
  AND R.BALCO NOT LIKE '3237%'
  AND (A.VAREC > 0)
GROUP BY 1, COALESCE(R.BALCO_TCE, R.BALCO), 3, 4)sql";

// The payments reference, one group per local code, entity, extra-budget record, unit, court code
// and remainder year. The outer query sums nothing itself; both amounts come from the two
// subqueries. Those match the local code only on its first four characters, so the fixture's
// records 700 and 701 (codes 02010001 and 02010002, both on extra-budget record 500) each get the
// payments of both. The remainder year is matched with IS NOT DISTINCT FROM, so a NULL year meets
// only NULL years. The grouped form must give the same amounts.
constexpr std::string_view kPorRegistro304 = R"sql(SELECT
  B.CODLO,
  E.EMPRESA, B.FICHA_EXTRA,
  B.ORGAO, B.UNIDADE,
  COALESCE(B.BALCO_TCE, B.BALCO) AS COD_TCE,
  COALESCE((
    SELECT SUM(MA.VAPAG)
    FROM VIEWVAPAG MA
      LEFT JOIN DESDIS     MB ON MB.FICHA   = MA.FICHA
      LEFT JOIN TABEMPRESA ME ON ME.EMPRESA = MB.EMPRESA
      LEFT JOIN DESPES     MD ON MD.PKEMP   = MA.PKEMP
    WHERE (MB.EXTRA = 'S')
      AND (MA.DTPAG >= {DATA_INI} AND MA.DTPAG <= {DATA_FIM})
      AND (ME.EMPRESA = E.EMPRESA)
      AND (MB.FICHA_EXTRA = B.FICHA_EXTRA)
      AND (MD.ANO_RESTO IS NOT DISTINCT FROM D.ANO_RESTO)
      AND (SUBSTRING(MB.CODLO FROM 1 FOR 2) = SUBSTRING(B.CODLO FROM 1 FOR 2))
      AND (SUBSTRING(MB.CODLO FROM 3 FOR 2) = SUBSTRING(B.CODLO FROM 3 FOR 2))
      AND COALESCE(MB.BALCO_TCE, MB.BALCO) = COALESCE(B.BALCO_TCE, B.BALCO)
  ), 0) AS "MES",
  COALESCE((
    SELECT SUM(MA.VAPAG)
    FROM VIEWVAPAG MA
      LEFT JOIN DESDIS     MB ON MB.FICHA   = MA.FICHA
      LEFT JOIN TABEMPRESA ME ON ME.EMPRESA = MB.EMPRESA
      LEFT JOIN DESPES     MD ON MD.PKEMP   = MA.PKEMP
    WHERE (MB.EXTRA = 'S')
      AND (MA.DTPAG <= {DATA_FIM})
      AND (ME.EMPRESA = E.EMPRESA)
      AND (MB.FICHA_EXTRA = B.FICHA_EXTRA)
      AND (MD.ANO_RESTO IS NOT DISTINCT FROM D.ANO_RESTO)
      AND (SUBSTRING(MB.CODLO FROM 1 FOR 2) = SUBSTRING(B.CODLO FROM 1 FOR 2))
      AND (SUBSTRING(MB.CODLO FROM 3 FOR 2) = SUBSTRING(B.CODLO FROM 3 FOR 2))
      AND COALESCE(MB.BALCO_TCE, MB.BALCO) = COALESCE(B.BALCO_TCE, B.BALCO)
  ), 0) AS "ACUMULADO",
  D.ANO_RESTO
FROM
  VIEWVAPAG A
  LEFT JOIN DESDIS          B ON B.FICHA      = A.FICHA
  LEFT JOIN EXTRA           X ON X.EXTRA      = B.FICHA
  LEFT JOIN TABEMPRESA      E ON E.EMPRESA    = B.EMPRESA
  LEFT JOIN DESPES D ON D.PKEMP = A.PKEMP
  LEFT JOIN TRANSFENTIDADE F ON F.TRANSFENTIDADE=D.TRANSFENTIDADE
  LEFT JOIN TABUNIDADE TU    ON CAST(TU.CODTCE AS INTEGER) = B.EMPRESA
WHERE
  (B.EXTRA = 'S')
  AND (A.DTPAG <= {DATA_FIM})
  AND (E.EMPRESA IN ({ENTIDADES}))
GROUP BY 1,2,3,4,5,
COALESCE(B.BALCO_TCE, B.BALCO), D.ANO_RESTO)sql";

// The fixture rows. Entity 1 has two units with court code 0001, entity 2 has none, and entity 3
// has one. Receipts and payments dated in March lie after the February month. Record 506 and
// payment record 708 are not extra-budget. Record 502 is a 3237 account, and records 704 and 705
// lack an extra-budget record or a local code.
constexpr std::string_view kFixture = R"sql(
INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, NOME, CODTCE, CODLO) VALUES ('01', '02', '01', 'FINANCAS', '0001', '010201');
INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, NOME, CODTCE, CODLO) VALUES ('01', '03', '01', 'ADMINISTRACAO', '0001', '010301');
INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, NOME, CODTCE, CODLO) VALUES ('02', '01', '01', 'FUNDO', '0003', '020101');
INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('9.9.9', 'EXTRA');
INSERT INTO EXTRA (EXTRA, EMPRESA, BALCO, BALCO_TCE) VALUES (500, 1, '218810111', '218810111');
INSERT INTO EXTRA (EXTRA, EMPRESA, BALCO, BALCO_TCE) VALUES (501, 1, '218810111', '218810111');
INSERT INTO EXTRA (EXTRA, EMPRESA, BALCO, BALCO_TCE) VALUES (502, 1, '323700000', '218810111');
INSERT INTO EXTRA (EXTRA, EMPRESA, BALCO, BALCO_TCE) VALUES (503, 1, '218100000', NULL);
INSERT INTO EXTRA (EXTRA, EMPRESA, BALCO, BALCO_TCE) VALUES (504, 2, '218810111', NULL);
INSERT INTO EXTRA (EXTRA, EMPRESA, BALCO, BALCO_TCE) VALUES (505, 3, '218810111', NULL);
INSERT INTO RECDIS (FICHA, CODRE, EMPRESA, EXTRA, FICHA_EXTRA, BALCO) VALUES (500, '9.9.9', 1, 'S', 500, '218810111');
INSERT INTO RECDIS (FICHA, CODRE, EMPRESA, EXTRA, FICHA_EXTRA, BALCO) VALUES (501, '9.9.9', 1, 'S', 501, '218810111');
INSERT INTO RECDIS (FICHA, CODRE, EMPRESA, EXTRA, FICHA_EXTRA, BALCO) VALUES (502, '9.9.9', 1, 'S', 502, '323700000');
INSERT INTO RECDIS (FICHA, CODRE, EMPRESA, EXTRA, FICHA_EXTRA, BALCO) VALUES (503, '9.9.9', 1, 'S', 503, '218100000');
INSERT INTO RECDIS (FICHA, CODRE, EMPRESA, EXTRA, FICHA_EXTRA, BALCO) VALUES (504, '9.9.9', 2, 'S', 504, '218810111');
INSERT INTO RECDIS (FICHA, CODRE, EMPRESA, EXTRA, FICHA_EXTRA, BALCO) VALUES (505, '9.9.9', 3, 'S', 505, '218810111');
INSERT INTO RECDIS (FICHA, CODRE, EMPRESA, EXTRA, FICHA_EXTRA, BALCO) VALUES (506, '9.9.9', 1, 'N', NULL, '218810111');
INSERT INTO RECDIS (FICHA, CODRE, EMPRESA, EXTRA, FICHA_EXTRA, BALCO) VALUES (507, '9.9.9', 2, 'S', NULL, '218920700');
INSERT INTO RECEIT (NLANC, FICHA, DTLAN, DTREC, VAREC) VALUES (1, 500, '10.01.2026', '10.01.2026', 100.00);
INSERT INTO RECEIT (NLANC, FICHA, DTLAN, DTREC, VAREC) VALUES (2, 500, '10.02.2026', '10.02.2026', 40.00);
INSERT INTO RECEIT (NLANC, FICHA, DTLAN, DTREC, VAREC) VALUES (3, 501, '11.02.2026', '11.02.2026', -10.00);
INSERT INTO RECEIT (NLANC, FICHA, DTLAN, DTREC, VAREC) VALUES (4, 501, '12.02.2026', '12.02.2026', 7.25);
INSERT INTO RECEIT (NLANC, FICHA, DTLAN, DTREC, VAREC) VALUES (5, 500, '01.03.2026', '01.03.2026', 1000.00);
INSERT INTO RECEIT (NLANC, FICHA, DTLAN, DTREC, VAREC) VALUES (6, 502, '13.02.2026', '13.02.2026', 70.00);
INSERT INTO RECEIT (NLANC, FICHA, DTLAN, DTREC, VAREC) VALUES (7, 503, '15.01.2026', '15.01.2026', 60.00);
INSERT INTO RECEIT (NLANC, FICHA, DTLAN, DTREC, VAREC) VALUES (8, 503, '16.02.2026', '16.02.2026', -60.00);
INSERT INTO RECEIT (NLANC, FICHA, DTLAN, DTREC, VAREC) VALUES (9, 504, '17.02.2026', '17.02.2026', 33.33);
INSERT INTO RECEIT (NLANC, FICHA, DTLAN, DTREC, VAREC) VALUES (10, 505, '17.02.2026', '17.02.2026', 11.00);
INSERT INTO RECEIT (NLANC, FICHA, DTLAN, DTREC, VAREC) VALUES (11, 506, '17.02.2026', '17.02.2026', 12.00);
INSERT INTO RECEIT (NLANC, FICHA, DTLAN, DTREC, VAREC) VALUES (12, 507, '18.01.2026', '18.01.2026', -5.00);
INSERT INTO RECEIT (NLANC, FICHA, DTLAN, DTREC, VAREC) VALUES (13, 507, '18.02.2026', '18.02.2026', 9.00);
INSERT INTO DESDIS (FICHA, EMPRESA, ORGAO, UNIDADE, EXTRA, FICHA_EXTRA, CODLO, BALCO) VALUES (700, 1, '02', '01', 'S', 500, '02010001', '218810111');
INSERT INTO DESDIS (FICHA, EMPRESA, ORGAO, UNIDADE, EXTRA, FICHA_EXTRA, CODLO, BALCO) VALUES (701, 1, '02', '01', 'S', 500, '02010002', '218810111');
INSERT INTO DESDIS (FICHA, EMPRESA, ORGAO, UNIDADE, EXTRA, FICHA_EXTRA, CODLO, BALCO) VALUES (702, 1, '02', '02', 'S', 500, '02020001', '218810111');
INSERT INTO DESDIS (FICHA, EMPRESA, ORGAO, UNIDADE, EXTRA, FICHA_EXTRA, CODLO, BALCO) VALUES (703, 1, '03', '01', 'S', 501, '02010003', '218810111');
INSERT INTO DESDIS (FICHA, EMPRESA, ORGAO, UNIDADE, EXTRA, FICHA_EXTRA, CODLO, BALCO) VALUES (704, 1, '02', '01', 'S', NULL, '02010004', '218100000');
INSERT INTO DESDIS (FICHA, EMPRESA, ORGAO, UNIDADE, EXTRA, FICHA_EXTRA, CODLO, BALCO) VALUES (705, 1, '02', '01', 'S', 503, NULL, '218100000');
INSERT INTO DESDIS (FICHA, EMPRESA, ORGAO, UNIDADE, EXTRA, FICHA_EXTRA, CODLO, BALCO) VALUES (706, 2, '01', '01', 'S', 504, '01010001', '218810111');
INSERT INTO DESDIS (FICHA, EMPRESA, ORGAO, UNIDADE, EXTRA, FICHA_EXTRA, CODLO, BALCO) VALUES (707, 3, '02', '01', 'S', 505, '02010001', '218810111');
INSERT INTO DESDIS (FICHA, EMPRESA, ORGAO, UNIDADE, EXTRA, FICHA_EXTRA, CODLO, BALCO) VALUES (708, 1, '02', '01', 'N', 500, '02010001', '218810111');
INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM, ANO_RESTO) VALUES (1, 700, '05.01.2026', 500.00, NULL);
INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM, ANO_RESTO) VALUES (2, 700, '05.01.2026', 500.00, '2024');
INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM, ANO_RESTO) VALUES (3, 701, '05.01.2026', 500.00, NULL);
INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM, ANO_RESTO) VALUES (4, 702, '05.01.2026', 500.00, NULL);
INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM, ANO_RESTO) VALUES (5, 703, '05.01.2026', 500.00, NULL);
INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM, ANO_RESTO) VALUES (6, 704, '05.01.2026', 500.00, NULL);
INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM, ANO_RESTO) VALUES (7, 705, '05.01.2026', 500.00, NULL);
INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM, ANO_RESTO) VALUES (8, 706, '05.01.2026', 500.00, NULL);
INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM, ANO_RESTO) VALUES (9, 707, '05.01.2026', 500.00, NULL);
INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM, ANO_RESTO) VALUES (10, 708, '05.01.2026', 500.00, NULL);
INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VADEM) VALUES (1, 1, '10.01.2026', 100.00);
INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VADEM) VALUES (1, 2, '10.02.2026', 50.00);
INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VADEM) VALUES (1, 3, '10.03.2026', 1000.00);
INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VADEM) VALUES (2, 1, '11.02.2026', 20.00);
INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VADEM) VALUES (3, 1, '12.02.2026', 30.00);
INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VADEM) VALUES (3, 2, '13.02.2026', -4.50);
INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VADEM) VALUES (4, 1, '14.01.2026', 15.00);
INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VADEM) VALUES (5, 1, '15.02.2026', 5.00);
INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VADEM) VALUES (6, 1, '16.02.2026', 6.00);
INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VADEM) VALUES (7, 1, '17.02.2026', 7.00);
INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VADEM) VALUES (8, 1, '18.02.2026', 8.00);
INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VADEM) VALUES (9, 1, '19.02.2026', 9.00);
INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VADEM) VALUES (10, 1, '20.02.2026', 10.00);
)sql";

// Every row of a query as text, its amounts as cents, sorted: the two forms leave the order of rows
// that tie on their ORDER BY to the database.
std::vector<std::string> Linhas(db::Database& database, const engine::BoundQuery& q,
                                const std::vector<std::string>& textos,
                                const std::vector<std::string>& valores) {
    // The statement is prepared from the expanded SQL, whose placeholders became positional
    // parameters.
    db::Statement statement(database, q.sql);
    // Parameters are bound by zero-based position, in the order the expansion listed them.
    for (std::size_t i = 0; i < q.params.size(); ++i)
        statement.bind(static_cast<int>(i), q.params[i]);
    // The transaction is declared before the cursor, so the cursor is destroyed first, while its
    // transaction is still open.
    db::Transaction transaction(database, true);
    db::Cursor cursor = statement.open(transaction);
    // Each entry is one result row flattened to text. Two row sets can then be compared with a
    // single vector equality that prints both sides on failure.
    std::vector<std::string> linhas;
    while (cursor.next()) {
        std::string linha;
        // A NULL text column is written as <null>, so that NULL and an empty string give different
        // lines. Entity 2, which no unit matches, shows up with <null> unit columns.
        for (const std::string& coluna : textos)
            linha += (cursor.row().isNull(coluna) ? "<null>" : cursor.row().text(coluna)) + "|";
        // Amounts are rounded to two decimals and written as whole cents, so DOUBLE PRECISION sums
        // that differ only in floating noise still compare equal. For example, 37.25 becomes 3725.
        for (const std::string& coluna : valores)
            linha += std::to_string(Centavos(Decimal::fromDouble(cursor.row().number(coluna), 2))) + "|";
        linhas.push_back(std::move(linha));
    }
    // Sorting makes the comparison ignore row order, which neither form fixes.
    std::sort(linhas.begin(), linhas.end());
    return linhas;
}

// Each test gets a fresh database. The base script runs first and then the fixture's rows, so both
// queries read only these known cases.
class ExtraOrcamentarios : public ::testing::Test {
  protected:
    // The database lives as long as the test object, so it is rebuilt for every test of the
    // fixture.
    test::FreshDatabase db;

    void SetUp() override {
        // SIMCE_GOLDEN_BASE_SQL is the path of the base script, read whole and run before anything
        // else.
        devdb::RunScript(db.database(), test::ReadFile(SIMCE_GOLDEN_BASE_SQL), "base.sql");
        devdb::RunScript(db.database(), kFixture, "fixture");
    }

    // Builds the run values for one month of 2026 and a list of entities. The reference month sets
    // the dates that the queries' period placeholders take, and the entities fill the IN list.
    static engine::RunValues valores(int mes, std::vector<std::int64_t> entidades) {
        engine::RunValues v;
        v.exercicio = "2026";
        v.ano = 2026;
        v.municipio = "057";
        v.entidades = std::move(entidades);
        // setReferencia comes after the other fields, so the derived period matches the exercise
        // year set above.
        v.setReferencia(mes, 2026);
        return v;
    }

    // Runs the layout's grouped query and the per-record reference with the same run values and
    // compares their flattened rows. The text columns are the grouping keys, and MES and ACUMULADO
    // are the amounts.
    void compara(int code, std::string_view porRegistro, const std::vector<std::string>& textos) {
        // The layout is looked up by its number in the set of all layouts, so the grouped query
        // compared is the one the layout really runs.
        const engine::Layout* layout = layouts::All().at(code);
        // January is the first month of the year. February holds most fixture entries. March
        // brings in the entries dated after February, and December takes the whole year to date.
        for (int mes : {1, 2, 3, 12}) {
            // Entity 3 is left out of the first set and included in the second. This checks that
            // receipts and payments of an entity outside the run stay out of the sums.
            for (const std::vector<std::int64_t>& entidades :
                 {std::vector<std::int64_t>{1, 2}, std::vector<std::int64_t>{1, 2, 3}}) {
                const engine::RunValues v = valores(mes, entidades);
                // The grouped query is built from the layout definition, with its own placeholders
                // expanded from the same values.
                const auto agrupado =
                    Linhas(db.database(), engine::LayoutQuery(*layout, v), textos, {"MES", "ACUMULADO"});
                // The reference goes through ExpandQuery with the same values, so both forms see
                // identical dates and entities.
                const auto referencia =
                    Linhas(db.database(), engine::ExpandQuery(porRegistro, v), textos, {"MES", "ACUMULADO"});
                // The message names the layout, month and entity count, because the loop runs
                // eight combinations per layout.
                EXPECT_EQ(agrupado, referencia)
                    << code << ", month " << mes << ", " << entidades.size() << " entities";
                // Without this check, two empty results would pass the comparison and prove
                // nothing. The reference must find rows in every combination.
                EXPECT_FALSE(referencia.empty()) << code << ", month " << mes;
            }
        }
    }
};

// Layout 303, the receipts. The outer query keeps only positive receipts (VAREC > 0), but the
// month subquery does not. In February, record 501's -10.00 counts in MES and not in ACUMULADO,
// and the grouped form must keep that difference.
TEST_F(ExtraOrcamentarios, GroupedReceiptsEqualThePerRecordLookups) {
    // The receipts rows are keyed by entity, court code and the unit found through the court-code
    // join.
    compara(303, kPorRegistro303, {"EMPRESA", "COD_TCE", "ORGAO", "UNIDADE"});
}

// Layout 304, the payments. The keys include the remainder year, so payments of year 2024 and of
// no year on the same record form separate rows.
TEST_F(ExtraOrcamentarios, GroupedPaymentsEqualThePerRecordLookups) {
    // ANO_RESTO and CODLO may be NULL in the fixture, and are written as <null> when they are.
    compara(304, kPorRegistro304,
            {"CODLO", "EMPRESA", "FICHA_EXTRA", "ORGAO", "UNIDADE", "COD_TCE", "ANO_RESTO"});
}

}  // namespace
