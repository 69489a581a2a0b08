// SPDX-License-Identifier: Proprietary
// The relationship grids (extra-budgetary accounts, source groups) with their "not filled" choice,
// and the payroll kinds: a pattern and kind kept once, its payroll kind changed in place.
#include <gtest/gtest.h>

#include "Fixture.h"
#include "cadastros/Relacionamentos.h"

using namespace simce;
using namespace simce::cadastros;

namespace {

void ContasExtra(test::TestDatabase& base) {
    base.insertRows("EXTRA", {"EXTRA", "EMPRESA", "BALCO", "BALCO_TCE", "DESCRICAO"},
                    {{10, 1, "211101", "100002004", "RESTOS A PAGAR"},
                     {11, 1, "211102", db::Null, "CONSIGNAÇÕES"},
                     {12, 1, "211103", "", "SEM RECEITA"}});
    base.insertRows("DESDIS", {"FICHA", "EMPRESA", "EXTRA", "FICHA_EXTRA", "CODLO"},
                    {{90, 1, "S", 10, "DX10"}, {91, 1, "S", 11, "DX11"}, {92, 1, "S", 12, "DX12"}});
    base.insertRows("RECDIS", {"FICHA", "EMPRESA", "EXTRA", "FICHA_EXTRA", "CODRE"},
                    {{80, 1, "S", 10, "RX10"}, {81, 1, "S", 11, "RX11"}});  // 12 has no revenue record
}

TEST(ContasExtraOrcamentarias, OnlyUnfilledAndSaving) {
    test::FreshDatabase base;
    ContasExtra(base);
    ContasExtraOrcamentarias grade(base.database());
    std::vector<Registro> todas = grade.le();
    ASSERT_EQ(todas.size(), 2u);
    EXPECT_EQ(todas[0].texto("CODRE"), "RX10");
    EXPECT_EQ(todas[1].texto("CODLO"), "DX11");
    ASSERT_EQ(grade.le(true).size(), 1u);

    // A code typed by hand, with a quote, is stored as typed; the row leaves the unfilled list.
    std::vector<Registro> vazias = grade.le(true);
    vazias[0].define("BALCO_TCE", "9'9");
    EXPECT_EQ(grade.grava(vazias), 1);
    EXPECT_EQ(base.scalar("SELECT BALCO_TCE FROM EXTRA WHERE EXTRA = 11"), "9'9");
    EXPECT_TRUE(grade.le(true).empty());

    // Too long: refused with the column's name, nothing written.
    todas = grade.le();
    todas[0].define("BALCO_TCE", std::string(21, '1'));
    EXPECT_THROW(grade.grava(todas), ErroDeVerificacao);
    EXPECT_EQ(base.scalar("SELECT BALCO_TCE FROM EXTRA WHERE EXTRA = 10"), "100002004");

    const auto codigos = grade.codigosTce();
    ASSERT_EQ(codigos.size(), 2u);
    EXPECT_EQ(codigos[0], (std::pair<std::string, std::string>{"100002004", "RESTOS A PAGAR"}));
}

TEST(FontesDeRecurso, OnlyUnfilledAndSaving) {
    test::FreshDatabase base;
    base.insertRows(
        "FONGRUPO", {"FONGRUPO", "FONGRUPOTCE", "FONGRUPODESC", "FONTIPO"},
        {{"001", "101", "RECURSOS ORDINÁRIOS", 1}, {"002", db::Null, "CONVÊNIOS", 2}, {"003", "", "X", 2}});
    FontesDeRecurso grade(base.database());
    EXPECT_EQ(grade.le().size(), 3u);
    std::vector<Registro> vazias = grade.le(true);
    ASSERT_EQ(vazias.size(), 2u);
    vazias[0].define("FONGRUPOTCE", "A");
    grade.grava(vazias);
    EXPECT_EQ(base.scalar("SELECT FONGRUPOTCE FROM FONGRUPO WHERE FONGRUPO = '002'"), "A");
    EXPECT_EQ(grade.le(true).size(), 1u);
}

TEST(TiposDeFolha, PatternOfTheMask) {
    const struct {
        const char* digitado;
        const char* padrao;  // nullptr: refused
    } casos[] = {
        {"3.1.90.11.  ", "3.1.90.11.__"},
        {"3.1.90.11.__", "3.1.90.11.__"},
        {"3.1.90.11", "3.1.90.11.__"},
        {"3.3.90.14.00", "3.3.90.14.00"},
        {"3. .9 .  .  ", "3._.9_.__.__"},
        {" . .  .  .  ", nullptr},
        {"", nullptr},
        {"3.1.9X.11.00", nullptr},
        {"3.1.90.11.000", nullptr},
        {"3%1.90.11.00", nullptr},
        {"3.1.90.11.'0", nullptr},
    };
    for (const auto& c : casos) {
        const auto padrao = PadraoDaCategoriaDigitada(c.digitado);
        if (c.padrao)
            EXPECT_EQ(padrao, std::string(c.padrao)) << c.digitado;
        else
            EXPECT_FALSE(padrao) << c.digitado;
    }
}

TEST(TiposDeFolha, AddChangeAndDelete) {
    test::FreshDatabase base;
    TiposDeFolha tipos(base.database());
    EXPECT_EQ(tipos.adiciona("3.1.90.11.  ", "F", "AN"), TiposDeFolha::Gravacao::Incluida);
    EXPECT_EQ(tipos.adiciona("3.3.90.14.  ", "D", "AN"), TiposDeFolha::Gravacao::Incluida);
    // The same pattern and kind with another payroll kind changes the row (it was lost before).
    EXPECT_EQ(tipos.adiciona("3.1.90.11.__", "F", "IN"), TiposDeFolha::Gravacao::Alterada);
    EXPECT_EQ(base.count("TCMCE_FOLHA"), 2);
    EXPECT_EQ(base.scalar("SELECT TIPO_FOLHA FROM TCMCE_FOLHA WHERE CATEC = '3.1.90.11.__' AND TIPO = 'F'"),
              "IN");
    const Linhas lista = tipos.lista();
    ASSERT_EQ(lista.size(), 2u);
    EXPECT_EQ(lista.valor(0, "CATEC"), "3.1.90.11.__");

    // Each missing choice is named; nothing is written.
    try {
        tipos.adiciona("3.1.90.11.00", "", "XX");
        FAIL();
    } catch (const ErroDeVerificacao& e) {
        ASSERT_EQ(e.mensagens().size(), 2u);
        EXPECT_EQ(e.mensagens()[0], "Selecione um Tipo de Folha de Pagamento!");
        EXPECT_EQ(e.mensagens()[1], "Selecione o Tipo da Folha de Pagamento!");
    }
    EXPECT_THROW(tipos.adiciona(" . .  .  .  ", "F", "AN"), ErroDeVerificacao);
    EXPECT_EQ(base.count("TCMCE_FOLHA"), 2);

    // The stored pattern marks every commitment of 3.1.90.11.xx, as 601 joins it.
    base.insertRows("DESPES", {"PKEMP", "CATEC"},
                    {{1, "3.1.90.11.01"}, {2, "3.1.90.11.99"}, {3, "3.1.90.13.01"}});
    EXPECT_EQ(base.scalar("SELECT COUNT(*) FROM DESPES A INNER JOIN TCMCE_FOLHA F ON A.CATEC LIKE F.CATEC "
                          "WHERE F.TIPO = 'F'"),
              "2");

    tipos.exclui("3.1.90.11.__", "F");
    EXPECT_EQ(base.count("TCMCE_FOLHA"), 1);
    EXPECT_THROW(tipos.exclui("3.1.90.11.__", "F"), db::DbError);  // already gone: a conflict, reported
}

}  // namespace
