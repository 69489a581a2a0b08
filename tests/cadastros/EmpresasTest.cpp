// SPDX-License-Identifier: Proprietary
// The entity list against a fresh database: searches by code and by name with the text bound,
// including texts that would change a query built by concatenation, and every order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cadastros/Empresas.h"
#include "support/TestSupport.h"

using namespace simce;
using namespace simce::cadastros;

namespace {

class EmpresasTest : public ::testing::Test {
  protected:
    void SetUp() override {
        base.insertRows("TABEMPRESA", {"EMPRESA", "NOME", "TIPO", "CODMUNTCE"},
                        {
                            {3, "FUNDO MUNICIPAL DE SAÚDE", 3, 112},
                            {1, "PREFEITURA MUNICIPAL", 1, 112},
                            {2, "CÂMARA MUNICIPAL", 2, 57},
                            {10, "FUNDO D'ÁGUA", 3, db::Null},
                            {11, "FUNDO 50% MAIS", 3, 112},
                            {12, "FUNDO A_B", 3, 112},
                            {13, "FUNDO AXB", 3, 112},
                        });
    }

    static std::vector<std::string> codigos(const std::vector<Empresa>& lista) {
        std::vector<std::string> out;
        for (const Empresa& e : lista)
            out.push_back(e.empresa);
        return out;
    }

    std::vector<std::string> porNome(const std::string& texto) {
        return codigos(Empresas(base.database()).pesquisa({PesquisaPor::Descricao, texto}));
    }

    test::FreshDatabase base;
};

TEST_F(EmpresasTest, BlankSearchListsEveryEntityByCode) {
    const std::vector<Empresa> lista = Empresas(base.database()).pesquisa();
    EXPECT_EQ(codigos(lista), (std::vector<std::string>{"1", "2", "3", "10", "11", "12", "13"}));
    EXPECT_EQ(lista[1].nome, "CÂMARA MUNICIPAL");
    EXPECT_EQ(lista[1].codmuntce, "57");
    EXPECT_EQ(lista[3].codmuntce, "");  // NULL court code
}

TEST_F(EmpresasTest, SearchByNameBindsTheText) {
    struct Caso {
        std::string texto;
        std::vector<std::string> codigos;
    };
    const Caso casos[] = {
        {"MUNICIPAL", {"1", "2", "3"}},
        {"CÂMARA", {"2"}},    // accents go through the connection's character set
        {"D'ÁGUA", {"10"}},   // a quote is text
        {"' OR '1'='1", {}},  // and never closes a literal
        {"'; DELETE FROM TABEMPRESA; --", {}},
        {"50%", {"11"}},  // the user's own wildcards keep working, as documented
        {"%", {"1", "2", "3", "10", "11", "12", "13"}},
        {"A_B", {"12", "13"}},
        {std::string(300, 'X'), {}},  // longer than the column: no truncation error
        {"prefeitura", {}},           // LIKE is case-sensitive, as the host's lists are
    };
    for (const auto& c : casos)
        EXPECT_EQ(porNome(c.texto), c.codigos) << c.texto;
    EXPECT_EQ(base.count("TABEMPRESA"), 7);
}

TEST_F(EmpresasTest, SearchByCode) {
    const Empresas empresas(base.database());
    EXPECT_EQ(codigos(empresas.pesquisa({PesquisaPor::Codigo, " 10 "})), (std::vector<std::string>{"10"}));
    EXPECT_TRUE(empresas.pesquisa({PesquisaPor::Codigo, "99"}).empty());
    EXPECT_THROW(empresas.pesquisa({PesquisaPor::Codigo, "1 OR 1=1"}), db::DbError);
}

TEST_F(EmpresasTest, EveryColumnSortsBothWaysWithTheCodeBreakingTies) {
    const Empresas empresas(base.database());
    struct Caso {
        Ordem ordem;
        std::vector<std::string> codigos;
    };
    const Caso casos[] = {
        {{Empresas::ColunaEmpresa, true}, {"13", "12", "11", "10", "3", "2", "1"}},
        {{Empresas::ColunaNome, false}, {"2", "11", "13", "12", "10", "3", "1"}},  // "_" sorts after "X"
        {{Empresas::ColunaNome, true}, {"1", "3", "10", "12", "13", "11", "2"}},
        // NULL sorts first in ascending order; the five 112s keep their codes' order
        {{Empresas::ColunaCodMunTce, false}, {"10", "2", "1", "3", "11", "12", "13"}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(codigos(empresas.pesquisa({}, c.ordem)), c.codigos)
            << c.ordem.coluna << c.ordem.decrescente;
}

}  // namespace
