// SPDX-License-Identifier: Proprietary
// The registration base on the managers table: the list, reading a record, saving it in one
// transaction (only what changed, a conflict when another connection changed it first), the
// checks that keep a record from being saved, and deleting.
#include <gtest/gtest.h>

#include "Fixture.h"
#include "cadastros/Gestores.h"
#include "cadastros/Responsaveis.h"
#include "erros/Erros.h"

using namespace simce;
using namespace simce::cadastros;

namespace {

class CadastroTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test::UnidadesComDotacao(base);
        base.insertRows("TCMCE_GEST", {"CODIGO", "CODLO", "CPF", "NOME", "TIPO", "DT_INICIO"},
                        {{1, "010101", "11111111111", "MARIA", "1", Date{2025, 1, 1}},
                         {7, "010201", "22222222222", "JOSÉ D'ÁVILA", "2", db::Null}});
    }

    std::vector<std::string> codigos(const Linhas& l) {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < l.size(); ++i)
            out.push_back(l.valor(i, "CODIGO"));
        return out;
    }

    test::FreshDatabase base;
};

TEST_F(CadastroTest, ListSearchesWithBoundValuesAndSorts) {
    Gestores gestores(base.database());
    const Ordem porNome = Gestores::descricaoDeGestores().ordemInicial;
    struct Caso {
        Pesquisa pesquisa;
        std::vector<std::string> codigos;
    };
    const Caso casos[] = {
        {{}, {"7", "1"}},  // by name: JOSÉ before MARIA
        {{PesquisaPor::Descricao, "D'ÁV"}, {"7"}},
        {{PesquisaPor::Descricao, "' OR '1'='1"}, {}},
        {{PesquisaPor::Descricao, "%"}, {"7", "1"}},
        {{PesquisaPor::Codigo, "7"}, {"7"}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(codigos(gestores.pesquisa(c.pesquisa, porNome)), c.codigos) << c.pesquisa.texto;
    EXPECT_THROW(gestores.pesquisa({PesquisaPor::Codigo, "1 OR 1=1"}, porNome), db::DbError);
    const Linhas l = gestores.pesquisa({}, porNome);
    EXPECT_EQ(gestores.chaveDaLinha(l, 1), std::vector<std::string>{"1"});
}

TEST_F(CadastroTest, ReadsARecordWithItsJoinedName) {
    Gestores gestores(base.database());
    const std::optional<Registro> r = gestores.carrega({"1"});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->texto("NOME"), "MARIA");
    EXPECT_EQ(r->texto("UNIDADE"), "GABINETE");
    EXPECT_EQ(r->texto("DT_INICIO"), "01/01/2025");
    EXPECT_FALSE(r->novo());
    EXPECT_FALSE(r->alterado());
    EXPECT_FALSE(gestores.carrega({"99"}));
}

TEST_F(CadastroTest, InsertNumbersAfterTheHighestCodeAndReadsBack) {
    Gestores gestores(base.database());
    Registro r = gestores.novo();
    r.define("CODLO", "010201");
    r.define("NOME", "NOVO GESTOR");
    r.define("DT_INICIO", "02/03/2026");
    gestores.grava(r);
    EXPECT_EQ(r.texto("CODIGO"), "8");
    EXPECT_EQ(r.texto("UNIDADE"), "FUNDO DE SAÚDE");
    EXPECT_FALSE(r.novo());
    EXPECT_EQ(base.scalar("SELECT DT_INICIO FROM TCMCE_GEST WHERE CODIGO = 8"), "02/03/2026");
}

TEST_F(CadastroTest, UpdateWritesOnlyChangedColumnsAndBlankIsNull) {
    Gestores gestores(base.database());
    Registro r = *gestores.carrega({"1"});
    // Another user changes a column this one does not touch: both changes stay.
    base.execute("UPDATE TCMCE_GEST SET CARGO = '03' WHERE CODIGO = 1");
    r.define("NOME", "MARIA DA SILVA");
    r.define("CPF", "   ");
    gestores.grava(r);
    EXPECT_EQ(base.scalar("SELECT NOME || '|' || CARGO FROM TCMCE_GEST WHERE CODIGO = 1"),
              "MARIA DA SILVA|03");
    EXPECT_EQ(base.scalar("SELECT COUNT(*) FROM TCMCE_GEST WHERE CODIGO = 1 AND CPF IS NULL"), "1");
}

TEST_F(CadastroTest, AChangeByAnotherConnectionIsAConflictNotOverwritten) {
    Gestores meu(base.database());
    test::TestDatabase outra(base.file());
    Gestores dele(outra.database());
    Registro r1 = *meu.carrega({"1"});
    Registro r2 = *dele.carrega({"1"});
    r2.define("NOME", "DELE");
    dele.grava(r2);
    r1.define("NOME", "MEU");
    try {
        meu.grava(r1);
        FAIL() << "no conflict";
    } catch (const db::DbError& e) {
        EXPECT_EQ(
            erros::TraduzErro(e).text,
            "A atualização atual conflita com outro processo na rede\rO Registro pode estar sendo atualizado por outro Usuário");
    }
    EXPECT_EQ(r1.texto("NOME"), "MEU");  // the user's input stays
    EXPECT_EQ(base.scalar("SELECT NOME FROM TCMCE_GEST WHERE CODIGO = 1"), "DELE");
    // A row deleted by the other connection is a conflict too.
    Registro r3 = *meu.carrega({"7"});
    dele.exclui(*dele.carrega({"7"}));
    r3.define("NOME", "X");
    EXPECT_THROW(meu.grava(r3), db::DbError);
    EXPECT_THROW(meu.exclui(r3), db::DbError);
}

TEST_F(CadastroTest, ChecksRefuseAndWriteNothing) {
    Gestores gestores(base.database());
    struct Caso {
        const char* campo;
        std::string valor;
        std::string mensagem;
    };
    const Caso casos[] = {
        {"NOME", std::string(41, 'A'), "O Campo \"Nome do Gestor\" aceita no máximo 40 caracteres."},
        {"DT_INICIO", "31/02/2025", "Data inválida no Campo \"Data Início\", favor redigitá-la."},
        {"DT_FIM", "amanhã", "Data inválida no Campo \"Data Fim\", favor redigitá-la."},
        {"CODLO", "010102", "Código Não Localizado..."},   // a unit without allocations
        {"CODLO", "'OR''='", "Código Não Localizado..."},  // bound, never SQL
    };
    for (const Caso& c : casos) {
        Registro r = *gestores.carrega({"1"});
        r.define(c.campo, c.valor);
        try {
            gestores.grava(r);
            ADD_FAILURE() << c.campo << " saved";
        } catch (const ErroDeVerificacao& e) {
            EXPECT_EQ(e.mensagens(), std::vector<std::string>{c.mensagem}) << c.campo;
        }
        EXPECT_EQ(r.texto(c.campo), c.valor);
    }
    // 40 characters with accents are 40 characters.
    Registro r = *gestores.carrega({"1"});
    std::string nome = "JOÃO ";
    for (int i = 0; i < 35; ++i)
        nome += "Ç";
    r.define("NOME", nome);
    EXPECT_TRUE(gestores.verifica(r).empty());
    EXPECT_EQ(base.scalar("SELECT NOME FROM TCMCE_GEST WHERE CODIGO = 1"), "MARIA");
}

TEST_F(CadastroTest, AFailedSaveRollsBackAndKeepsTheInput) {
    Gestores gestores(base.database());
    Registro r = gestores.novo();
    r.define("NOME", "DUPLICADO");
    // A row this connection does not yet know takes the code the save computes.
    base.execute("INSERT INTO TCMCE_GEST (CODIGO, NOME) VALUES (8, 'OUTRO')");
    base.execute("DELETE FROM TCMCE_GEST WHERE CODIGO = 7");  // MAX is 8 again: code 9, no failure
    gestores.grava(r);
    EXPECT_EQ(r.texto("CODIGO"), "9");

    // A value the database refuses: the transaction is rolled back, the record keeps its values.
    Registro ruim = *gestores.carrega({"9"});
    ruim.define("CODIGO", "8");  // the key as read is 9: the update finds it, the new key collides
    EXPECT_THROW(gestores.grava(ruim), db::DbError);
    EXPECT_EQ(ruim.texto("CODIGO"), "8");
    EXPECT_EQ(base.count("TCMCE_GEST"), 3);
}

TEST_F(CadastroTest, SendersTableAlwaysHasItsRow) {
    Responsaveis responsaveis(base.database());
    EXPECT_EQ(base.count("TCMCE_RESP"), 0);
    Registro r = responsaveis.garanteRegistro();
    EXPECT_EQ(r.texto("CODIGO"), "1");
    EXPECT_EQ(base.count("TCMCE_RESP"), 1);
    r.define("GESTOR_NOME", "FULANO");
    responsaveis.grava(r);
    EXPECT_EQ(responsaveis.garanteRegistro().texto("GESTOR_NOME"), "FULANO");
    EXPECT_EQ(base.count("TCMCE_RESP"), 1);
}

}  // namespace
