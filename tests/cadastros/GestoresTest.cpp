// SPDX-License-Identifier: Proprietary
// The managers file import: the parser's rules line by line (table of cases and a seeded fuzz),
// and the import against a fresh database: codes after the highest, the unit found by its court
// codes, the file number in both columns, bad lines named, nothing stored twice.
#include <gtest/gtest.h>

#include <random>

#include "Fixture.h"
#include "cadastros/Gestores.h"
#include "funcoes/Funcoes.h"

using namespace simce;
using namespace simce::cadastros;

namespace {

// A line as layout 101 writes it, with the fields that change per case.
std::string linha(const std::string& ug, const std::string& orgao, const std::string& unidade,
                  const std::string& inicio = "20250101", const std::string& nome = "\"MARIA\"",
                  const std::string& fim = "0", const std::string& tipo = "1") {
    return "\"101\",\"057\",202600," + ug + ",\"" + orgao + "\",\"" + unidade +
           "\",\"11111111111\",\"C\",\"J\",\"AB123\"," + inicio + ",202501," + nome + "," + fim + ",\"03\"," +
           tipo;
}

TEST(LeArquivoDeGestores, LineByLine) {
    struct Caso {
        std::string texto;
        std::size_t gestores;
        std::vector<int> linhasRuins;
    };
    const Caso casos[] = {
        {linha("101", "01", "01"), 1, {}},
        {linha("101", "01", "01") + "\r\n\r\n" + linha("201", "01", "06") + "\r\n",
         2,
         {}},                                                                   // blank line skipped
        {"\"101\",\"057\",202600,101\r\n" + linha("101", "01", "01"), 1, {1}},  // short line
        {linha("1O1", "01", "01"), 0, {1}},                                     // letter O
        {linha("101", "01", "1; DROP TABLE TCMCE_GEST"), 0, {1}},
        {linha("101", "01", "01", "20251341"), 0, {1}},   // month 13
        {linha("101", "01", "01", "2025A101"), 0, {1}},   // eight characters, not digits
        {linha("101", "01", "01", "2025-01-01"), 1, {}},  // ten characters: no date, as before
        {linha("101", "01", "01", "20250101", "\"M\"", "20251399"), 0, {1}},
        {linha("", "", ""), 1, {}},  // a blank code finds no unit
        {"", 0, {}},
        {"\"", 0, {1}},
    };
    for (const Caso& c : casos) {
        const ArquivoDeGestores a = LeArquivoDeGestores(c.texto);
        EXPECT_EQ(a.gestores.size(), c.gestores) << c.texto;
        std::vector<int> ruins;
        for (const ErroDeLinha& e : a.erros)
            ruins.push_back(e.linha);
        EXPECT_EQ(ruins, c.linhasRuins) << c.texto;
    }
    const ArquivoDeGestores a =
        LeArquivoDeGestores(linha("101", "01", "01", "20250102", "\"JOSE, DA SILVA\"", "20251231"));
    ASSERT_EQ(a.gestores.size(), 1u);
    const GestorDoArquivo& g = a.gestores[0];
    EXPECT_EQ(g.ug, 101);
    EXPECT_EQ(g.orgao, 1);
    EXPECT_EQ(g.nome, "JOSE, DA SILVA");  // the comma inside quotes stays
    EXPECT_EQ(g.inicio, "02/01/2025");
    EXPECT_EQ(g.fim, "31/12/2025");
    EXPECT_EQ(g.expediente, "AB123");
    EXPECT_EQ(g.cargo, "03");
    EXPECT_EQ(g.tipo, "1");
    // Windows-1252 accents become text.
    const ArquivoDeGestores w = LeArquivoDeGestores(linha("101", "01", "01", "20250101", "\"JO\xC3O\""));
    ASSERT_EQ(w.gestores.size(), 1u);
    EXPECT_EQ(w.gestores[0].nome, "JOÃO");
}

TEST(LeArquivoDeGestores, SeededFuzzNeverCrashes) {
    std::mt19937 gerador(20260115);
    const std::string base = linha("101", "01", "01") + "\r\n" + linha("201", "01", "06") + "\r\n";
    const std::string alfabeto = "\",\r\n 0123456789ABC\xC3\xE9;'%";
    for (int i = 0; i < 3000; ++i) {
        std::string t = base;
        const int mutacoes = 1 + static_cast<int>(gerador() % 8);
        for (int m = 0; m < mutacoes && !t.empty(); ++m) {
            const std::size_t pos = gerador() % t.size();
            switch (gerador() % 3) {
                case 0:
                    t[pos] = alfabeto[gerador() % alfabeto.size()];
                    break;
                case 1:
                    t.erase(pos, 1 + gerador() % 12);
                    break;
                default:
                    t.insert(pos, 1, alfabeto[gerador() % alfabeto.size()]);
                    break;
            }
        }
        const ArquivoDeGestores a = LeArquivoDeGestores(t);
        for (const GestorDoArquivo& g : a.gestores)
            ASSERT_GE(g.linha, 1);
        ASSERT_LE(a.gestores.size() + a.erros.size(),
                  static_cast<std::size_t>(std::count(t.begin(), t.end(), '\n') + 1));
    }
}

class ImportacaoTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test::UnidadesComDotacao(base);
        base.insert("TCMCE_GEST", {{"CODIGO", 40}, {"NOME", "JÁ EXISTE"}, {"CPF", "999"}});
    }
    test::FreshDatabase base;
};

TEST_F(ImportacaoTest, ImportsGoodLinesNamesBadOnesAndNeverTwice) {
    const std::string arquivo =
        linha("101", "1", "5") + "\r\n" +                                 // 1: 010101
        linha("201", "01", "06", "20250101", "\"JO\xC3O\"") + "\r\n" +    // 2: 010201
        "\"101\",\"057\"\r\n" +                                           // 3: short
        linha("999", "9", "9", "20250101", "\"SEM UNIDADE\"") + "\r\n" +  // 4: no unit
        linha("101", "01", "05", "20259999") + "\r\n" +                   // 5: bad date
        linha("101", "01", "05", "20250101", "\"" + std::string(41, 'N') + "\"") + "\r\n";
    Gestores gestores(base.database());
    const ResultadoDaImportacao r = gestores.importa(arquivo);
    EXPECT_EQ(r.importados, 2);
    EXPECT_EQ(r.repetidos, 0);
    std::vector<int> ruins;
    for (const ErroDeLinha& e : r.erros)
        ruins.push_back(e.linha);
    EXPECT_EQ(ruins, (std::vector<int>{3, 4, 5, 6}));
    // A unit that is not found is named with the codes the line gave, and nothing is stored for it.
    ASSERT_EQ(r.erros.size(), 4u);
    EXPECT_NE(r.erros[1].motivo.find("códigos do TCE 999, 9 e 9"), std::string::npos) << r.erros[1].motivo;
    EXPECT_EQ(base.scalar("SELECT LIST(CODIGO || ':' || COALESCE(CODLO, '-') || ':' || NOME, ';') FROM "
                          "(SELECT * FROM TCMCE_GEST WHERE CODIGO > 40 ORDER BY CODIGO)"),
              "41:010101:MARIA;42:010201:JOÃO");
    EXPECT_EQ(
        base.scalar("SELECT NUMEXP || '|' || NOMEACAO || '|' || DT_INICIO FROM TCMCE_GEST WHERE CODIGO = 41"),
        "AB123|AB123|2025-01-01");

    const ResultadoDaImportacao again = gestores.importa(arquivo);
    EXPECT_EQ(again.importados, 0);
    EXPECT_EQ(again.repetidos, 2);
    EXPECT_EQ(again.erros.size(), 4u);
    EXPECT_EQ(base.count("TCMCE_GEST"), 3);

    // A file whose lines give no unit at all (field 4 empty) adds nothing, however often it comes.
    const std::string semUg = linha("", "01", "01") + "\r\n" + linha("", "02", "01") + "\r\n";
    for (int vez = 0; vez < 2; ++vez) {
        const ResultadoDaImportacao r3 = gestores.importa(semUg);
        EXPECT_EQ(r3.importados, 0);
        EXPECT_EQ(r3.erros.size(), 2u);
    }
    EXPECT_EQ(base.count("TCMCE_GEST"), 3);
}

TEST_F(ImportacaoTest, UnitLookupBindsTheCode) {
    Gestores gestores(base.database());
    EXPECT_EQ(gestores.unidadeComDotacao("010201")->nome, "FUNDO DE SAÚDE");
    EXPECT_FALSE(gestores.unidadeComDotacao("010102"));  // no allocation
    EXPECT_FALSE(gestores.unidadeComDotacao("' OR '1'='1"));
    EXPECT_FALSE(gestores.unidadeComDotacao(""));
}

}  // namespace
