// SPDX-License-Identifier: Proprietary
#include <gtest/gtest.h>

#include <filesystem>

#include "reports/Cabecalho.h"
#include "reports/Formatos.h"
#include "reports/RelatorioErros.h"
#include "reports/RelatorioEtiquetas.h"
#include "reports/RelatorioOficio.h"
#include "support/Files.h"

namespace simce::reports {
namespace {

// Each case pairs a double with its expected text: a dot between thousands, a comma before exactly
// two decimals, and the minus sign kept. 1234567.891 shows the cut to two places, 0.004 rounds
// down to 0,00, and -0.5 keeps its sign although it has no whole part.
TEST(FormataMoeda, GroupsThousandsWithDotsAndUsesCommaBeforeTwoDecimals) {
    struct Caso {
        double valor;
        const char* esperado;
    };
    const Caso casos[] = {
        {0, "0,00"},
        {100, "100,00"},
        {1234.5, "1.234,50"},
        {999999.99, "999.999,99"},
        {1000000, "1.000.000,00"},
        {1234567.891, "1.234.567,89"},
        {0.125, "0,13"},  // half away from zero, as the SIM files round
        {0.004, "0,00"},
        {-0.5, "-0,50"},
        {-1234.5, "-1.234,50"},
    };
    // Streaming the value makes a failed case name its own input in gtest's message.
    for (const Caso& c : casos)
        EXPECT_EQ(FormataMoeda(c.valor), c.esperado) << c.valor;
}

// The month names are lower-case Portuguese and the day has no leading zero, so it prints 5 and
// not 05.
TEST(DataPorExtenso, WritesDayMonthNameAndYear) {
    EXPECT_EQ(DataPorExtenso(Date{2016, 1, 5}), "5 de janeiro de 2016");
    EXPECT_EQ(DataPorExtenso(Date{2026, 3, 31}), "31 de março de 2026");
    EXPECT_EQ(DataPorExtenso(Date{2026, 12, 1}), "1 de dezembro de 2026");
    // A default-constructed Date gives an empty string, not a date.
    EXPECT_EQ(DataPorExtenso(Date{}), "");
}

TEST(PaginaDe, NamesPageAndCount) {
    EXPECT_EQ(PaginaDe(2, 5), "Página 2 de 5");
}

// The first call shows that a string under the limit comes back unchanged, runs of spaces
// included.
TEST(ListaDaEtiqueta, KeepsTheFirst255Characters) {
    EXPECT_EQ(ListaDaEtiqueta("GE.BAS   CB.BAS"), "GE.BAS   CB.BAS");
    // Characters, not bytes: 300 "ç" (two bytes each) keep 255 of them.
    std::string longa;
    for (int i = 0; i < 300; ++i)
        longa += "ç";
    std::string esperada;
    for (int i = 0; i < 255; ++i)
        esperada += "ç";
    // A cut that counted bytes would stop after 127 whole "ç" and split the 128th, so this
    // comparison fails unless the count is in characters.
    EXPECT_EQ(ListaDaEtiqueta(longa), esperada);
}

// A street of only spaces counts as blank and prints "Não Informado". The " - CNPJ: " part follows
// in both forms.
TEST(LinhaDeEndereco, SaysNaoInformadoForABlankStreet) {
    Cabecalho c;
    c.cnpj = "12.345.678/0001-90";
    c.endereco = "   ";
    EXPECT_EQ(LinhaDeEndereco(c), "Endereço: Não Informado - CNPJ: 12.345.678/0001-90");
    c.endereco = "Rua do Sol, 10";
    EXPECT_EQ(LinhaDeEndereco(c), "Endereço: Rua do Sol, 10 - CNPJ: 12.345.678/0001-90");
}

TEST(AgrupaParaRelatorio, GroupsByFileThenFieldInOrderOfFirstAppearance) {
    // The lambda sets only tipo, id and seq, so grouping and order can come only from these three.
    auto row = [](const char* tipo, const char* id, int seq) {
        engine::LogRow r;
        r.tipo = tipo;
        r.id = id;
        r.seq = seq;
        return r;
    };
    // The log as a run writes it: findings of one file alternate between fields.
    const std::vector<engine::LogRow> log = {
        row("106 - CONTAS BANCÁRIAS DO MUNICÍPIO", "ÓRGÃO", 5),
        row("106 - CONTAS BANCÁRIAS DO MUNICÍPIO", "UNIDADE", 6),
        row("101 - GESTORES", "NÚMERO DO ATO", 10),
        row("106 - CONTAS BANCÁRIAS DO MUNICÍPIO", "ÓRGÃO", 7),
        row("101 - GESTORES", "CPF", 1),
        row("106 - CONTAS BANCÁRIAS DO MUNICÍPIO", "UNIDADE", 8),
    };
    const auto out = AgrupaParaRelatorio(log);
    std::vector<int> seqs;
    for (const auto& r : out)
        seqs.push_back(r.seq);
    // Trace: file 106 appears first and its field ÓRGÃO first, giving 5 and 7, then UNIDADE with 6
    // and 8. File 101 follows with NÚMERO DO ATO (10) before CPF (1), so seq never re-sorts the
    // rows inside a group.
    EXPECT_EQ(seqs, (std::vector<int>{5, 7, 6, 8, 10, 1}));
}

TEST(TextoDoOficio, NamesTheCity) {
    const std::string t = TextoDoOficio("Santa Luzia do Norte");
    EXPECT_EQ(
        t.rfind("\tEnvio ao T.C.M. o conteúdo da documentação do município de Santa Luzia do Norte através",
                0),
        0u);
    EXPECT_NE(t.find("armazenam o seguinte conteúdo:"), std::string::npos);
}

class LeTribunalTest : public ::testing::Test {
  protected:
    // escreve always writes to the same TCMCEPARAM.ini in the test's own temporary folder and
    // returns its path for LeTribunal.
    std::filesystem::path escreve(const std::string& texto) {
        const auto file = pasta_ / "TCMCEPARAM.ini";
        test::WriteFile(file, texto);
        return file;
    }
    test::TempDir temp_;
    // pasta_ reads temp_.path() while it is being built, which works only because temp_ is
    // declared above it and so is constructed first.
    const std::filesystem::path pasta_ = temp_.path();
};

// A missing file and a TCMCE section without the three keys give the same result: empty presidente
// and endereco, and the city "Fortaleza - CE".
TEST_F(LeTribunalTest, DefaultsWhenTheFileOrKeysAreMissing) {
    const Tribunal t = LeTribunal(pasta_ / "nao-existe.ini");
    EXPECT_EQ(t.presidente, "");
    EXPECT_EQ(t.endereco, "");
    EXPECT_EQ(t.cidade, "Fortaleza - CE");
    const Tribunal u = LeTribunal(escreve("[TCMCE]\r\nUNIDADE=057\r\n"));
    EXPECT_EQ(u.cidade, "Fortaleza - CE");
}

TEST_F(LeTribunalTest, ReadsTheKeysOfSectionTcmce) {
    // Values are Windows-1252 on disk: "Conselheira Inês" with ê as byte 0xEA.
    const Tribunal t =
        LeTribunal(escreve("[TCMCE]\r\nPRESIDENTE_TCM=Conselheira In\xEAs Prado\r\n"
                           "ENDERECO_TCM=Av. Central, 100\r\ncidade_tcm=Fortaleza/CE\r\n"));
    // The expected value is UTF-8, so the 0xEA byte must be converted from Windows-1252. The
    // lower-case key cidade_tcm is still read, and CRLF line ends must not leak into the values.
    EXPECT_EQ(t.presidente, "Conselheira Inês Prado");
    EXPECT_EQ(t.endereco, "Av. Central, 100");
    EXPECT_EQ(t.cidade, "Fortaleza/CE");
}

}  // namespace
}  // namespace simce::reports
