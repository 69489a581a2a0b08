// SPDX-License-Identifier: Proprietary
// The registration base on the managers table: the list, reading a record, saving it in one
// transaction (only what changed, a conflict when another connection changed it first), the
// checks that keep a record from being saved, and deleting; the widths of the columns as the
// database declares them, and a record read again after a conflict with the user's changes over it.
#include <gtest/gtest.h>

#include <array>

#include "Fixture.h"
#include "cadastros/Gestores.h"
#include "cadastros/Mapeamentos.h"
#include "cadastros/Obras.h"
#include "cadastros/Relacionamentos.h"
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

TEST_F(CadastroTest, TextFieldsDeclareTheirColumnsWidth) {
    // A field's declared width is what its column holds, so that the checks and the inputs never take
    // fewer characters than the database keeps.
    struct Tabela {
        const char* nome;
        DefinicaoDeTabela definicao;
    };
    const Tabela tabelas[] = {
        {"Responsaveis", Responsaveis::descricaoDeResponsaveis().tabela},
        {"Gestores", Gestores::descricaoDeGestores().tabela},
        {"Entidades", Entidades::descricaoDeEntidades().tabela},
        {"UnidadeDaReceita", UnidadeDaReceita::descricaoDaUnidade().tabela},
        {"Obras", Obras::descricaoDeObras().tabela},
        {"Diarias", Diarias::descricaoDeDiarias().tabela},
        {"CodigosDeOrgaos", CodigosDeOrgaos::descricaoDaGrade().tabela},
        {"CodigosDeUnidadesOrcamentarias", CodigosDeUnidadesOrcamentarias::descricaoDaGrade().tabela},
        {"CodigosDeUnidadesGestoras", CodigosDeUnidadesGestoras::descricaoDaGrade().tabela},
        {"ContasBancarias", ContasBancarias::descricaoDaGrade().tabela},
        {"ContasExtraOrcamentarias", ContasExtraOrcamentarias::descricaoDaGrade().tabela},
        {"FontesDeRecurso", FontesDeRecurso::descricaoDaGrade().tabela},
    };
    for (const Tabela& t : tabelas) {
        const Larguras larguras = LeLarguras(base.database(), t.definicao.tabela);
        EXPECT_FALSE(larguras.empty()) << t.nome;
        for (const Campo& c : t.definicao.campos) {
            if (!c.gravado || c.tipo != TipoCampo::Texto) continue;
            const auto i = larguras.find(c.nome);
            ASSERT_NE(i, larguras.end()) << t.nome << "." << c.nome;
            EXPECT_EQ(c.tamanho, i->second) << t.nome << "." << c.nome;
        }
    }
    EXPECT_TRUE(LeLarguras(base.database(), "NAO_EXISTE").empty());
    EXPECT_TRUE(LeLarguras(base.database(), "TCMCE_RESP' OR ''='").empty());  // bound, never SQL
}

TEST_F(CadastroTest, ChecksJudgeTheColumnsRealWidthAndOnlyWhatChanged) {
    // A table wider than its description (the accounting product's database may have widened a
    // column): the real width rules, and a value already stored never keeps another from being saved.
    base.database().executeImmediate(
        "CREATE TABLE LARGA (CODIGO INTEGER NOT NULL PRIMARY KEY, CPF VARCHAR(18), NOME VARCHAR(10),"
        " DATA DATE)");
    base.insertRows("LARGA", {"CODIGO", "CPF", "NOME"}, {{1, "066.237.383-98", "ANA"}});
    static constexpr std::array<Campo, 4> kCampos = {{
        {"CODIGO", "Código", TipoCampo::Inteiro, 0, true},
        {"CPF", "CPF", TipoCampo::Texto, 11},
        {"NOME", "Nome", TipoCampo::Texto, 10},
        {"DATA", "Data", TipoCampo::Data},
    }};
    const DefinicaoDeTabela tabela{"LARGA", kCampos};
    const Larguras larguras = LeLarguras(base.database(), "LARGA");
    EXPECT_EQ(larguras, (Larguras{{"CPF", 18}, {"NOME", 10}}));
    EXPECT_EQ(LarguraDe(kCampos[1], larguras), 18);
    EXPECT_EQ(LarguraDe(kCampos[1], {}), 11);  // unknown width: the declared one
    EXPECT_EQ(LarguraDe(kCampos[3], larguras), 0);

    Registro r = LeRegistros(base.database(), kCampos, "SELECT * FROM LARGA").front();
    r.define("NOME", "ANA MARIA");
    EXPECT_TRUE(VerificaCampos(r, larguras).empty());
    EXPECT_EQ(VerificaCampos(r), std::vector<std::string>{});  // the stored CPF is not judged
    struct Caso {
        std::string cpf;
        std::vector<std::string> comLarguras, semLarguras;
    };
    const std::string mensagem11 = "O Campo \"CPF\" aceita no máximo 11 caracteres.";
    const std::string mensagem18 = "O Campo \"CPF\" aceita no máximo 18 caracteres.";
    const Caso casos[] = {
        {"06623738398", {}, {}},
        {"066.237.383-99", {}, {mensagem11}},
        {std::string(18, '9'), {}, {mensagem11}},
        {std::string(19, '9'), {mensagem18}, {mensagem11}},
    };
    for (const Caso& c : casos) {
        Registro x = r;
        x.define("CPF", c.cpf);
        EXPECT_EQ(VerificaCampos(x, larguras), c.comLarguras) << c.cpf;
        EXPECT_EQ(VerificaCampos(x), c.semLarguras) << c.cpf;
    }
    // Saving the changed name writes the name only; the stored CPF stays whole.
    db::Transaction t(base.database());
    Altera(t, tabela, r);
    t.commit();
    EXPECT_EQ(base.scalar("SELECT CPF || '|' || NOME FROM LARGA"), "066.237.383-98|ANA MARIA");
}

TEST_F(CadastroTest, SendersSaveWritesOnlyTheChangedNameAndKeepsFullWidthDocuments) {
    test::ResponsaveisCompletos(base);
    Responsaveis responsaveis(base.database());
    Registro r = responsaveis.garanteRegistro();
    EXPECT_EQ(r.texto("GESTOR_CPF"), "066.237.383-98");
    r.define("GESTOR_NOME", "ANA GESTORA DA SILVA");
    responsaveis.grava(r);
    EXPECT_EQ(base.scalar("SELECT GESTOR_NOME || '|' || GESTOR_CPF || '|' || CONT_CPF || '|' || CONT_CRC || "
                          "'|' || EMP_CNPJ || '|' || INF_CPF || '|' || INF_CNPJ FROM TCMCE_RESP"),
              "ANA GESTORA DA SILVA|066.237.383-98|123.456.789-09|CE-012345/O-7|29.309.006/0001-27|"
              "987.654.321-00|07.526.557/0001-00");
}

TEST_F(CadastroTest, AfterAConflictTheRowIsReadAgainWithTheUsersChangesOverIt) {
    test::ResponsaveisCompletos(base);
    Responsaveis meu(base.database());
    Registro r = meu.garanteRegistro();
    // Another user saves the manager's name and the firm's name.
    base.execute("UPDATE TCMCE_RESP SET GESTOR_NOME = 'NOME DO OUTRO', EMP_NOME = 'FIRMA DO OUTRO'");
    r.define("GESTOR_NOME", "NOME MEU");
    r.define("INF_NOME", "IVO DE TAL");
    EXPECT_THROW(meu.grava(r), db::DbError);
    EXPECT_EQ(base.scalar("SELECT GESTOR_NOME FROM TCMCE_RESP"), "NOME DO OUTRO");

    std::optional<Registro> atual = meu.reaplica(r);
    ASSERT_TRUE(atual);
    EXPECT_EQ(atual->texto("GESTOR_NOME"), "NOME MEU");          // the user's typing, again
    EXPECT_EQ(atual->original("GESTOR_NOME"), "NOME DO OUTRO");  // over the other user's value
    EXPECT_EQ(atual->texto("INF_NOME"), "IVO DE TAL");
    EXPECT_EQ(atual->texto("EMP_NOME"), "FIRMA DO OUTRO");  // the other user's, untouched
    EXPECT_EQ(meu.releitura(r)->texto("GESTOR_NOME"), "NOME DO OUTRO");
    meu.grava(*atual);
    EXPECT_EQ(base.scalar("SELECT GESTOR_NOME || '|' || EMP_NOME || '|' || INF_NOME FROM TCMCE_RESP"),
              "NOME MEU|FIRMA DO OUTRO|IVO DE TAL");

    // A row deleted in between: nothing to read again.
    Gestores gestores(base.database());
    Registro g = *gestores.carrega({"7"});
    base.execute("DELETE FROM TCMCE_GEST WHERE CODIGO = 7");
    g.define("NOME", "X");
    EXPECT_FALSE(gestores.reaplica(g));
    EXPECT_FALSE(gestores.releitura(gestores.novo()));
}

}  // namespace
