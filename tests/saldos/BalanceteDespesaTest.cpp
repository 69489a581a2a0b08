// SPDX-License-Identifier: Proprietary
// The expense balance table against the line-by-line yardstick on a fixture, with the figures of
// the lines worked out by hand: lines that differ only in organ, unit or source keep their own
// movements, a line may gather several allocation records, movements after the month and of other
// entities count nowhere, annulments and reversals come out positive.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "saldos/BalanceteDespesa.h"
#include "saldos/ReferenciaBalancete.h"
#include "support/TestSupport.h"

namespace simce::saldos {
namespace {

Decimal reais(std::int64_t centavos) {
    return Decimal{centavos, 2};
}

const Date kIni{2026, 3, 1};
const Date kFim{2026, 3, 31};

class BalanceteDespesa : public ::testing::Test {
  protected:
    test::FreshDatabase db;

    // A budget allocation record of the line 04.122.0002.2003.2003, category 3.3.90.30.00, with the
    // codes given.
    void ficha(int ficha, std::string_view orgao, std::string_view unidade, std::string_view fongrupo,
               std::string_view foncodigo, std::int64_t dotac, std::string_view catec = "3.3.90.30.00",
               db::Param acao = std::string("2003"), int empresa = 1, std::string_view extra = "N") {
        db.insert("DESDIS", {{"FICHA", ficha},
                             {"EMPRESA", empresa},
                             {"ORGAO", std::string(orgao)},
                             {"UNIDADE", std::string(unidade)},
                             {"FUNCAO", std::string("04")},
                             {"SUBFUNCAO", std::string("122")},
                             {"PROGRAMA", std::string("0002")},
                             {"PROJATIV", std::string("2003")},
                             {"ACAO", acao},
                             {"CATEC", std::string(catec)},
                             {"FONGRUPO", std::string(fongrupo)},
                             {"FONCODIGO", std::string(foncodigo)},
                             {"DOTAC", reais(dotac)},
                             {"EXTRA", std::string(extra)}});
    }
    void alteracao(int nlanc, int ficha, Date data, int ie, std::int64_t valor) {
        db.insert("DESALD",
                  {{"NLANC", nlanc}, {"FICHA", ficha}, {"DTLAN", data}, {"IE", ie}, {"VALOR", reais(valor)}});
    }
    void empenho(int pkemp, int ficha, Date data, std::int64_t valor) {
        db.insert("DESPES", {{"PKEMP", pkemp}, {"FICHA", ficha}, {"DATAE", data}, {"VADEM", reais(valor)}});
    }
    void liquidacao(int pkemp, int numsub, Date data, std::int64_t valor) {
        db.insert("LIQUIDACAO",
                  {{"PKEMP", pkemp}, {"NUMSUB", numsub}, {"DATAE", data}, {"VADEM", reais(valor)}});
    }
    void pagamento(int pkemp, int numsub, Date data, std::int64_t valor) {
        db.insert("DESSUB", {{"PKEMP", pkemp}, {"NUMSUB", numsub}, {"DTPAG", data}, {"VADEM", reais(valor)}});
    }

    void SetUp() override {
        db.execute("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO) VALUES (1, 'PREFEITURA', 1)");
        db.execute("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO) VALUES (2, 'CAMARA', 2)");
        db.execute("INSERT INTO TABCATEC (CATEC, NOME) VALUES ('3.3.90.30.00', 'MATERIAL DE CONSUMO')");
        db.execute("INSERT INTO TABCATEC (CATEC, NOME) VALUES ('3.3.90.39.00', 'SERVICOS DE TERCEIROS')");
        db.execute("INSERT INTO TABPROJATIV (PROJATIV, NOME) VALUES ('2003', 'MANUTENCAO')");
        db.execute("INSERT INTO FONGRUPOTIPO (FONTIPO, DESCRICAO) VALUES (1, 'TESOURO')");
        db.execute("INSERT INTO FONGRUPOTIPO (FONTIPO, DESCRICAO) VALUES (2, 'OUTRAS')");
        db.execute("INSERT INTO FONGRUPO (FONGRUPO, FONGRUPOTCE, FONTIPO) VALUES ('1', '01', 1)");
        db.execute("INSERT INTO FONGRUPO (FONGRUPO, FONGRUPOTCE, FONTIPO) VALUES ('3', '03', 1)");
        db.execute("INSERT INTO FONGRUPO (FONGRUPO, FONGRUPOTCE, FONTIPO) VALUES ('2', '02', 2)");
        db.execute("INSERT INTO FONCODIGO (FONCODIGO, FONCODIGOTCE) VALUES ('1001', '01')");
        db.execute("INSERT INTO FONCODIGO (FONCODIGO, FONCODIGOTCE) VALUES ('3001', '01')");
        db.execute("INSERT INTO FONCODIGO (FONCODIGO, FONCODIGOTCE) VALUES ('1002', '02')");

        // Line A: two records (the second in another source group of the same type and specification).
        ficha(1, "02", "01", "1", "1001", 60000);
        ficha(6, "02", "01", "3", "3001", 40000);
        // Lines that differ from A only in organ (B), unit (C), source specification (D), source group (E).
        ficha(2, "03", "01", "1", "1001", 10000);
        ficha(3, "02", "02", "1", "1001", 20000);
        ficha(4, "02", "01", "1", "1002", 30000);
        ficha(5, "02", "01", "2", "1001", 40000);
        // A line without movement (F), one without action (G), a category that is not registered, an
        // entity outside the run, and an extra-budget record with line B's key.
        ficha(7, "02", "01", "1", "1001", 5000, "3.3.90.39.00");
        ficha(10, "02", "01", "1", "1001", 7000, "3.3.90.30.00", db::Null);
        ficha(8, "02", "01", "1", "1001", 9900, "3.3.90.99.00");
        ficha(9, "02", "01", "1", "1001", 9900, "3.3.90.30.00", std::string("2003"), 2);
        ficha(11, "03", "01", "1", "1001", 0, "3.3.90.30.00", std::string("2003"), 1, "S");

        // A: 200 supplemented in the month and 50 before it, 30 annulled in the month, 100 moved out
        // before it (kind 8), 500 supplemented after the month.
        alteracao(1, 1, {2026, 3, 10}, 3, 20000);
        alteracao(2, 6, {2026, 2, 10}, 3, 5000);
        alteracao(3, 1, {2026, 3, 12}, 1, -3000);
        alteracao(4, 1, {2026, 2, 15}, 8, -10000);
        alteracao(5, 1, {2026, 4, 1}, 3, 50000);
        // A: 500 committed in February, 50 of it annulled in March, 70 committed in April; 300
        // settled and 10 reversed, 300 paid and 20 of the payment reversed on the annulment.
        empenho(1, 1, {2026, 2, 20}, 50000);
        empenho(2, 6, {2026, 3, 5}, -5000);
        empenho(3, 1, {2026, 4, 2}, 7000);
        liquidacao(1, 1, {2026, 3, 3}, 30000);
        liquidacao(1, 2, {2026, 3, 4}, -1000);
        pagamento(1, 1, {2026, 3, 6}, 30000);
        pagamento(2, 1, {2026, 3, 7}, -2000);
        // B: moved in (kind 9) in the month; the extra-budget record settles 40 in the month.
        alteracao(6, 2, {2026, 3, 2}, 9, 1100);
        empenho(4, 11, {2026, 3, 2}, 4000);
        liquidacao(4, 1, {2026, 3, 2}, 4000);
        // C: committed 12 and 13 in the month.
        empenho(5, 3, {2026, 3, 20}, 1200);
        empenho(6, 3, {2026, 1, 20}, 1300);
        // D: committed 80 in January, settled and paid in the month.
        empenho(7, 4, {2026, 1, 8}, 8000);
        liquidacao(7, 1, {2026, 3, 9}, 8000);
        pagamento(7, 1, {2026, 3, 9}, 8000);
        // E: moved out (kind 9) in the month.
        alteracao(7, 5, {2026, 3, 25}, 9, -700);
        // G: an annulment of allocation in the month.
        alteracao(8, 10, {2026, 3, 26}, 2, -900);
        // The unregistered category and the other entity.
        alteracao(9, 8, {2026, 3, 10}, 3, 99900);
        alteracao(10, 9, {2026, 3, 10}, 3, 99900);
    }

    std::vector<LinhaBalancete> quadro(const std::vector<std::int64_t>& entidades = {1}) {
        db::Transaction t(db.database(), true);
        return GeraQuadro(db.database(), t, entidades, kIni, kFim);
    }
    std::vector<LinhaBalancete> referencia(const std::vector<std::int64_t>& entidades = {1}) {
        db::Transaction t(db.database(), true);
        return referencia::QuadroLinhaALinha(db.database(), t, entidades, kIni, kFim);
    }
};

// Each line's key and its 23 amounts in cents, in the table's column order.
using Esperada =
    std::tuple<std::string, std::string, std::string, std::string, std::string, std::array<std::int64_t, 23>>;

Esperada resumo(const LinhaBalancete& l) {
    return {l.orgao, l.unidade, l.acao, l.catec, l.grupoFonte + "/" + l.especFonte, l.valores()};
}

TEST_F(BalanceteDespesa, EveryLineHasItsOwnFiguresInTheTablesOrder) {
    const std::vector<LinhaBalancete> linhas = quadro();
    std::vector<Esperada> obtidas;
    for (const LinhaBalancete& l : linhas)
        obtidas.push_back(resumo(l));
    // orcamento, supl mes, supl, anul mes, anul, subtr mes, subtr, acresc mes, acresc, saldo,
    // emp mes, emp, anul emp mes, anul emp, a pagar, liq mes, liq, est liq mes, est liq, pago mes,
    // pago, est pago mes, est pago
    const std::vector<Esperada> esperadas = {
        {"02", "01", "", "3.3.90.30.00", "1/01", {7000, 0, 0, 900, 900, 0, 0, 0, 0, 6100, 0, 0,
                                                  0,    0, 0, 0,   0,   0, 0, 0, 0, 0,    0}},
        {"02", "01", "2003", "3.3.90.30.00", "1/01", {100000, 20000,  25000, 3000,  3000,  0,    10000, 0,
                                                      0,      112000, 0,     50000, 5000,  5000, 17000, 30000,
                                                      30000,  1000,   1000,  30000, 30000, 2000, 2000}},
        {"02", "01", "2003", "3.3.90.30.00", "1/02", {30000, 0,     0, 0,    0,    0, 0, 0,
                                                      0,     30000, 0, 8000, 0,    0, 0, 8000,
                                                      8000,  0,     0, 8000, 8000, 0, 0}},
        {"02", "01", "2003", "3.3.90.30.00", "2/01", {40000, 0, 0, 0, 0, 700, 700, 0, 0, 39300, 0, 0,
                                                      0,     0, 0, 0, 0, 0,   0,   0, 0, 0,     0}},
        {"02", "01", "2003", "3.3.90.39.00", "1/01", {5000, 0, 0, 0, 0, 0, 0, 0, 0, 5000, 0, 0,
                                                      0,    0, 0, 0, 0, 0, 0, 0, 0, 0,    0}},
        {"02", "02", "2003", "3.3.90.30.00", "1/01", {20000, 0, 0,    0, 0, 0, 0, 0, 0, 20000, 1200, 2500,
                                                      0,     0, 2500, 0, 0, 0, 0, 0, 0, 0,     0}},
        // The extra-budget record's settlement counts to date only: the month's settlement query is
        // the only one restricted to budget records.
        {"03", "01", "2003", "3.3.90.30.00", "1/01", {10000, 0,     0,    0,    0, 0, 0,    1100,
                                                      1100,  11100, 4000, 4000, 0, 0, 4000, 0,
                                                      4000,  0,     0,    0,    0, 0, 0}},
    };
    EXPECT_EQ(obtidas, esperadas);
    for (const LinhaBalancete& l : linhas) {
        EXPECT_EQ(l.referencia, "202603");
        EXPECT_EQ(l.tipo, "C");
        EXPECT_EQ(l.empresa, 1);
        EXPECT_EQ(l.funcao + l.subfuncao + l.programa, "041220002");
        EXPECT_EQ(l.projtip + "|" + l.projativ, "2|003");
    }
}

TEST_F(BalanceteDespesa, GivesTheFiguresOfTheLineByLineQueriesToTheCent) {
    for (const std::vector<std::int64_t>& entidades :
         std::vector<std::vector<std::int64_t>>{{1}, {1, 2}, {2}}) {
        std::vector<LinhaBalancete> conjunto = quadro(entidades);
        std::vector<LinhaBalancete> linhaALinha = referencia(entidades);
        referencia::OrdenaPorChave(conjunto);
        referencia::OrdenaPorChave(linhaALinha);
        ASSERT_EQ(conjunto.size(), linhaALinha.size()) << entidades.size();
        for (std::size_t i = 0; i < conjunto.size(); ++i) {
            EXPECT_EQ(resumo(conjunto[i]), resumo(linhaALinha[i])) << i;
            EXPECT_EQ(conjunto[i], linhaALinha[i]) << i;
        }
    }
    EXPECT_EQ(quadro({2}).size(), 1u);
}

TEST_F(BalanceteDespesa, OtherMonthsAndNoEntity) {
    // January: only the commitments of C and D exist yet; nothing of the month before.
    db::Transaction t(db.database(), true);
    const auto janeiro = GeraQuadro(db.database(), t, {1}, {2026, 1, 1}, {2026, 1, 31});
    ASSERT_EQ(janeiro.size(), 7u);
    std::int64_t empenhadoMes = 0;
    for (const LinhaBalancete& l : janeiro) {
        EXPECT_EQ(l.referencia, "202601");
        empenhadoMes += l.medidas[EmpenhoMes];
        EXPECT_EQ(l.medidas[EmpenhoMes], l.medidas[Empenho]);
    }
    EXPECT_EQ(empenhadoMes, 1300 + 8000);
    EXPECT_TRUE(GeraQuadro(db.database(), t, {}, kIni, kFim).empty());
}

TEST(LigaBalancete, BindsEntitiesAndDatesAndRefusesOtherNames) {
    const ConsultaLigada c =
        Liga("A IN ({ENTIDADES}) AND B >= {DATA_INI} AND B <= {DATA_FIM}", {1, 3}, kIni, kFim);
    EXPECT_EQ(c.sql, "A IN (?, ?) AND B >= ? AND B <= ?");
    ASSERT_EQ(c.params.size(), 4u);
    EXPECT_EQ(std::get<std::int64_t>(c.params[1]), 3);
    EXPECT_EQ(std::get<Date>(c.params[3]), kFim);
    EXPECT_THROW(Liga("X = {ORGAO_REC}", {1}, kIni, kFim), std::logic_error);
    EXPECT_THROW(Liga("X IN ({ENTIDADES})", {}, kIni, kFim), std::logic_error);
}

}  // namespace
}  // namespace simce::saldos
