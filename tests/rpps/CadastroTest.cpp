// SPDX-License-Identifier: Proprietary
// The registers against a fresh database: saving a new and a changed row in one transaction, a
// refused or failed save that changes nothing, deleting one row (a committee's members stay), typed
// text with quotes, percent signs and SQL kept as plain text, and the editors' lookups and search
// lists with the typed text bound (codes of INTEGER columns read as whole numbers first).
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "cadastros/Lista.h"
#include "cadastros/Tabela.h"
#include "rpps/Cadastro.h"
#include "support/TestSupport.h"

using namespace simce;
using namespace simce::rpps;

namespace simce::rpps {
// Exercises Cadastro's save, list and delete against a test::FreshDatabase that SetUp seeds, along
// with the free functions Verifica, Procura, PesquisaDe and MontaConsulta that the editors call.
// Each test builds a Cadastro from the Tabela that TabelaDoCodigo returns for a register code and
// saves rows with grava, which returns a Recusa when a check refuses the row and std::nullopt when
// it saves it. Rows are read back with lista, and stored values are checked directly with
// base.scalar and base.count. A change passes both the new row and the row as read, so grava can
// tell the user's edits from another user's. PrintTo lets gtest print a Recusa as column and
// message.
void PrintTo(const Recusa& r, std::ostream* os) {
    *os << r.coluna << ": " << r.mensagem;
}
}  // namespace simce::rpps

namespace {

// Each test gets its own fresh database, and the rows SetUp inserts are what the lookups and
// search lists later find: entities 1 and 4, suppliers 10 to 12 and bank account 1001.
class RppsCadastro : public ::testing::Test {
  protected:
    void SetUp() override {
        base.insertRows("TABEMPRESA", {"EMPRESA", "NOME", "TIPO"},
                        {{1, "PREFEITURA MUNICIPAL", 1}, {4, "INSTITUTO DE PREVIDÊNCIA", 4}});
        // Two suppliers carry a CPF and one carries a CNPJ, so the Gestor lookup can be shown to
        // refuse a non-person and the Fundo lookup to refuse a CPF; the apostrophe in O'HARA is
        // searched for later.
        base.insertRows("DESFOR", {"CODIF", "INSMF", "NOME", "CODTIP"},
                        {{10, "123.456.789-09", "ANA GESTORA", "02"},
                         {11, "12.345.678/0001-95", "FUNDO IMA-B", "01"},
                         {12, "987.654.321-00", "PEDRO O'HARA", "02"}});
        // Account 1001 belongs to entity 4; its bank, agency and account number make up the
        // description that the ContaBancaria lookup returns.
        base.insertRows("DESCON", {"CONTA", "EMPRESA", "BANCO", "AGENCIA", "CONTAC"},
                        {{"1001", 4, "1", "123", "12345-6"}});
    }

    // Builds a new Cadastro on every call and dereferences the Tabela unchecked, so the code must
    // be one of the eight registers; TabelaDoCodigo gives nullptr for 973 and 974.
    Cadastro cadastro(int codigo) { return Cadastro(base.database(), *TabelaDoCodigo(codigo)); }

    // A committee of entity 4 that passes every check and differs only in COD_COMITE; tests pass
    // it both as a new row and, as grava's second argument, as the row as read.
    static Registro comite(const std::string& codigo) {
        return {{"ENTIDADE", "4"},
                {"COD_COMITE", codigo},
                {"CPF_GESTOR", "123.456.789-09"},
                {"DATA_CRIACAO", "02/08/2023"},
                {"DATA_REF", "31/01/2026"},
                {"NUM_INSTR_LEGAL", "101"}};
    }

    // The database that every Cadastro, lookup and direct query in the test runs against.
    test::FreshDatabase base;
};

// The table keeps the values as typed (1234.5 and 1234567.891), while lista formats them for the
// editor: texts are upper-cased and amounts get two decimals with dot thousands and a comma, so
// 1234567.891 shows rounded as 1.234.567,89.
TEST_F(RppsCadastro, ANewRowIsSavedAndListedAsTheEditorsShowIt) {
    Cadastro c = cadastro(967);
    const Registro novo = {
        {"ENTIDADE", "4"},     {"COD_INVEST", "7"},        {"CNPJ_FUNDO", "12.345.678/0001-95"},
        {"ALOCACAO", "102"},   {"DATA_REF", "31/03/2026"}, {"DESCR_INVEST", "fi renda fixa"},
        {"COD_CONTA", "1001"}, {"VALOR_APLIC", "1.234,5"}, {"SALDO_ATUAL", "1234567.891"}};
    // grava with a single row inserts it; std::nullopt means no check refused the row.
    EXPECT_EQ(c.grava(novo), std::nullopt);
    const std::vector<Registro> lista = c.lista();
    ASSERT_EQ(lista.size(), 1u);
    const Registro& r = lista[0];
    EXPECT_EQ(r.at("COD_INVEST"), "7");
    EXPECT_EQ(r.at("DESCR_INVEST"), "FI RENDA FIXA");
    EXPECT_EQ(r.at("DATA_REF"), "31/03/2026");
    EXPECT_EQ(r.at("VALOR_APLIC"), "1.234,50");
    EXPECT_EQ(r.at("SALDO_ATUAL"), "1.234.567,89");
    EXPECT_EQ(r.at("VALOR_RESGATE"), "");  // NULL
    // The raw column bypasses lista's formatting and shows that the double 1234.5 was stored.
    EXPECT_EQ(base.scalar("SELECT VALOR_APLIC FROM RPPS_INVESTIMENTO"), "1234.5");
}

// A change writes only the editors the user changed, and never over what another user saved since the
// list was read: a column both changed is refused as an update conflict, a column only the other
// changed keeps the other's value, and a value the editor shows rounded keeps its decimals.
TEST_F(RppsCadastro, AChangeWritesOnlyItsEditorsAndNeverOverAnotherUsersChange) {
    Cadastro c = cadastro(967);
    ASSERT_EQ(c.grava({{"ENTIDADE", "4"},
                       {"COD_INVEST", "7"},
                       {"CNPJ_FUNDO", "12.345.678/0001-95"},
                       {"ALOCACAO", "102"},
                       {"DATA_REF", "31/03/2026"},
                       {"DESCR_INVEST", "FI RENDA FIXA"},
                       {"COD_CONTA", "1001"},
                       {"VALOR_APLIC", "1.234,50"},
                       {"SALDO_ATUAL", "1234567.891"}}),
              std::nullopt);
    // lido holds SALDO_ATUAL as the editor shows it, rounded to 1.234.567,89; the later checks
    // prove that passing it back unchanged leaves the stored 1234567.891 alone.
    const Registro lido = c.lista().at(0);
    // Plays another user: a separate committed transaction that changes only DESCR_INVEST after
    // lido was read.
    const auto outroUsuario = [&](const std::string& descricao) {
        db::Transaction t(base.database());
        t.execute("UPDATE RPPS_INVESTIMENTO SET DESCR_INVEST = ?", {descricao});
        t.commit();
    };
    // Reads one column of the single investment row as the database stores it.
    const auto coluna = [&](const char* nome) {
        return base.scalar("SELECT " + std::string(nome) + " FROM RPPS_INVESTIMENTO");
    };
    outroUsuario("ALTERADO POR OUTRO");

    Registro valor = lido;
    valor["VALOR_APLIC"] = "2.000,00";
    // Only VALOR_APLIC differs from lido, so it alone is written: the other user's description and
    // the unrounded balance survive.
    EXPECT_EQ(c.grava(valor, lido), std::nullopt);
    EXPECT_EQ(coluna("VALOR_APLIC"), "2000");
    EXPECT_EQ(coluna("DESCR_INVEST"), "ALTERADO POR OUTRO");
    EXPECT_EQ(coluna("SALDO_ATUAL"), "1234567.891");

    Registro descricao = lido;
    descricao["DESCR_INVEST"] = "MEU TEXTO";
    // Here the user changed DESCR_INVEST, which the stored row no longer holds as read; grava
    // throws a db::DbError with cadastros::kCodigoConflito instead of returning a Recusa.
    try {
        c.grava(descricao, lido);
        ADD_FAILURE() << "a description another user changed since was written over";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.hasCode(cadastros::kCodigoConflito)) << e.what();
    }
    // The refused change left the other user's value in place.
    EXPECT_EQ(coluna("DESCR_INVEST"), "ALTERADO POR OUTRO");

    // Read again, the same change goes through; a row saved unchanged writes nothing.
    const Registro relido = c.lista().at(0);
    descricao = relido;
    descricao["DESCR_INVEST"] = "MEU TEXTO";
    EXPECT_EQ(c.grava(descricao, relido), std::nullopt);
    EXPECT_EQ(coluna("DESCR_INVEST"), "MEU TEXTO");
    // The other user changes the description again after relido was read; passing relido as both
    // rows writes nothing, so DE NOVO OUTRO stays.
    outroUsuario("DE NOVO OUTRO");
    EXPECT_EQ(c.grava(relido, relido), std::nullopt);
    EXPECT_EQ(coluna("DESCR_INVEST"), "DE NOVO OUTRO");
}

TEST_F(RppsCadastro, AnUpdateDoesNotJudgeTheEditorsLeftAsRead) {
    // A value as read that the checks would refuse (wider than the description, typed another way)
    // keeps no other change from being saved; typed, it is refused.
    const Tabela& investimentos = *TabelaDoCodigo(967);
    // DESCR_INVEST has 51 characters, a value that Verifica refuses when it judges it on its own.
    const Registro lido = {
        {"ENTIDADE", "4"},     {"COD_INVEST", "7"},        {"CNPJ_FUNDO", "12.345.678/0001-95"},
        {"ALOCACAO", "102"},   {"DATA_REF", "31/03/2026"}, {"DESCR_INVEST", std::string(51, 'D')},
        {"COD_CONTA", "1001"}, {"VALOR_APLIC", "1,00"}};
    Registro alterado = lido;
    alterado["VALOR_APLIC"] = "2,00";
    // With &lido, DESCR_INVEST equals the value as read and is skipped, so only the changed
    // VALOR_APLIC is judged.
    EXPECT_EQ(Verifica(investimentos, alterado, &lido), std::nullopt);
    // Without the row as read every editor is judged, and the long description is the refusal.
    const auto recusa = Verifica(investimentos, alterado);
    ASSERT_TRUE(recusa);
    EXPECT_EQ(recusa->coluna, "DESCR_INVEST");
    // A different long text no longer matches lido, so it is judged and refused again.
    alterado["DESCR_INVEST"] = std::string(52, 'D');
    EXPECT_TRUE(Verifica(investimentos, alterado, &lido));
    // Emptying a required editor is still refused even though the rest of the row matches lido.
    Registro semObrigatorio = lido;
    semObrigatorio["DATA_REF"] = "";
    EXPECT_EQ(Verifica(investimentos, semObrigatorio, &lido)->coluna, "DATA_REF");  // required still required
}

// Quotes, a percent sign, an underscore, comment dashes and whole statements come back character
// for character, changed only by upper-casing.
TEST_F(RppsCadastro, TypedTextIsStoredAsPlainText) {
    Cadastro c = cadastro(970);
    const std::string ementa = "Lei 'nova' de 100% e a_b -- ; DROP TABLE RPPS_COMITE; SELECT * FROM X";
    EXPECT_EQ(c.grava({{"NUM_INSTR_LEGAL", "101"},
                       {"FUNCAO", "1"},
                       {"TIPO", "l"},
                       {"DATA_PUBL", "15/03/2020"},
                       {"EMENTA", ementa},
                       {"NUM_LEGIS_REVOG", "1' OR 1=1"}}),
              std::nullopt);
    EXPECT_EQ(base.scalar("SELECT EMENTA FROM RPPS_LEGISLACAO"),
              "LEI 'NOVA' DE 100% E A_B -- ; DROP TABLE RPPS_COMITE; SELECT * FROM X");
    EXPECT_EQ(base.scalar("SELECT NUM_LEGIS_REVOG FROM RPPS_LEGISLACAO"), "1' OR 1=1");
    // TIPO was typed in lower case and is stored upper-cased like every text.
    EXPECT_EQ(base.scalar("SELECT TIPO FROM RPPS_LEGISLACAO"), "L");
    EXPECT_EQ(base.count("RPPS_COMITE"), 0);  // the table is still there
}

TEST_F(RppsCadastro, ARefusedRowSavesNothing) {
    struct Caso {
        int codigo;
        Registro registro;
        Recusa recusa;
    };
    Registro semData = comite("1");
    semData["NUM_INSTR_LEGAL_EXTINCAO"] = "102";
    // The four cases are an extinction act without its date, a member CPF of repeated digits, a
    // publication dated in year 0025 (outside 1900 to 2099), and an amount that ends in the letter
    // O instead of a zero.
    const std::vector<Caso> casos = {
        {965,
         semData,
         {"DATA_EXTINCAO",
          "Campo Data Extinção Obrigatório quando o Cód. do Instrum. Extinção for Informado!"}},
        {966,
         {{"COD_COMITE", "1"},
          {"COD_MEMBRO", "1"},
          {"CPF", "111.111.111-11"},
          {"NOME", "ANA"},
          {"DATA_ADMISSAO", "01/01/2026"},
          {"DATA_REF", "31/01/2026"},
          {"NUM_INSTR_LEGAL", "101"}},
         {"CPF", "CPF do Membro Inválido!"}},
        {972,
         {{"ENTIDADE", "1"},
          {"NUMERO_LEI", "045/2025"},
          {"DATA_PUBL", "05/11/0025"},
          {"COMPET_PARC", "01/2024"},
          {"DATA_REF", "31/01/2026"}},
         {"DATA_PUBL", "Campo Data da Publicação com data fora do intervalo de 01/01/1900 a 31/12/2099!"}},
        {972,
         {{"ENTIDADE", "1"},
          {"NUMERO_LEI", "045/2025"},
          {"DATA_PUBL", "05/11/2025"},
          {"COMPET_PARC", "01/2024"},
          {"VALOR_PARCELA", "12,5O"},
          {"DATA_REF", "31/01/2026"}},
         {"VALOR_PARCELA", "Campo Valor da Parcela com valor inválido!"}},
    };
    for (const Caso& caso : casos) {
        Cadastro c = cadastro(caso.codigo);
        // Recusa is compared by column and message; on failure the register code is printed next
        // to it.
        EXPECT_EQ(c.grava(caso.registro), caso.recusa) << caso.codigo;
        // c.tabela().nome is the register's own table, so the count covers whichever table the
        // case would write.
        EXPECT_EQ(base.count(c.tabela().nome), 0) << caso.codigo;
    }
}

// The duplicate is refused by the database, not by Verifica: grava throws db::DbError and the
// committed row is left as it was.
TEST_F(RppsCadastro, AFailedSaveChangesNothingAndIsRaised) {
    Cadastro c = cadastro(965);
    // Committee 1 is saved first, so a second row with COD_COMITE 1 and another manager collides
    // with it.
    ASSERT_EQ(c.grava(comite("1")), std::nullopt);
    // A second committee with the same code: the database refuses it.
    Registro outro = comite("1");
    outro["CPF_GESTOR"] = "987.654.321-00";
    EXPECT_THROW(c.grava(outro), db::DbError);
    // Still one row, with the first manager's CPF: the failed insert left nothing behind.
    EXPECT_EQ(base.count("RPPS_COMITE"), 1);
    EXPECT_EQ(base.scalar("SELECT CPF_GESTOR FROM RPPS_COMITE"), "123.456.789-09");
    // Changing committee 2 into committee 1 is refused the same way.
    ASSERT_EQ(c.grava(comite("2")), std::nullopt);
    // The update finds committee 2 by the key as read and tries to give it key 1; the database
    // refuses, and committee 2 remains.
    EXPECT_THROW(c.grava(comite("1"), comite("2")), db::DbError);
    EXPECT_EQ(base.scalar("SELECT COUNT(*) FROM RPPS_COMITE WHERE COD_COMITE = 2"), "1");
}

// grava(novo, lido) finds the row by lido's key, so the key itself can change; lista returned
// codes 1 and 2 before and now returns 2 and 5.
TEST_F(RppsCadastro, AChangedRowIsTheOneItsKeyNames) {
    Cadastro c = cadastro(965);
    ASSERT_EQ(c.grava(comite("1")), std::nullopt);
    ASSERT_EQ(c.grava(comite("2")), std::nullopt);
    std::vector<Registro> lista = c.lista();
    ASSERT_EQ(lista.size(), 2u);
    Registro alterado = lista[0];
    alterado["COD_COMITE"] = "5";
    // The extinction date goes in together with its act, which the extinction check requires.
    alterado["DATA_EXTINCAO"] = "31/12/2026";
    alterado["NUM_INSTR_LEGAL_EXTINCAO"] = "102";
    EXPECT_EQ(c.grava(alterado, lista[0]), std::nullopt);
    lista = c.lista();
    ASSERT_EQ(lista.size(), 2u);
    EXPECT_EQ(lista[0].at("COD_COMITE"), "2");
    EXPECT_EQ(lista[0].at("DATA_EXTINCAO"), "");
    EXPECT_EQ(lista[1].at("COD_COMITE"), "5");
    EXPECT_EQ(lista[1].at("DATA_EXTINCAO"), "31/12/2026");
    // The row of the old key is gone: changing it again finds nothing and changes nothing.
    EXPECT_THROW(c.grava(comite("9"), comite("1")), RegistroNaoEncontrado);
    EXPECT_EQ(base.scalar("SELECT COUNT(*) FROM RPPS_COMITE WHERE COD_COMITE = 9"), "0");
}

// Register 971 is keyed by entity and approval date, and 969 by council and member codes; each
// half saves two rows that differ in one key part, then changes or deletes just one of them.
TEST_F(RppsCadastro, RowsKeyedByADateAndByTwoCodes) {
    Cadastro alocacao = cadastro(971);
    const Registro politica = {
        {"ENTIDADE", "4"}, {"DATA_APROV", "20/12/2025"}, {"PERC_TES_NAC", "40"}, {"DATA_REF", "31/01/2026"}};
    ASSERT_EQ(alocacao.grava(politica), std::nullopt);
    Registro outra = politica;
    outra["DATA_APROV"] = "20/06/2026";
    ASSERT_EQ(alocacao.grava(outra), std::nullopt);
    Registro alterada = alocacao.lista()[0];
    // The stored 40 is shown with two decimals as 40,00.
    EXPECT_EQ(alterada.at("PERC_TES_NAC"), "40,00");
    alterada["PERC_TES_NAC"] = "35,5";
    // The second lista call supplies the row as read; the first row listed is the one approved on
    // 20/12/2025.
    ASSERT_EQ(alocacao.grava(alterada, alocacao.lista()[0]), std::nullopt);
    // Date literals in day.month.year form pick each row, showing that only the changed approval
    // date took 35.5.
    EXPECT_EQ(base.scalar("SELECT PERC_TES_NAC FROM RPPS_ALOCACAO_RECURSOS WHERE DATA_APROV = '20.12.2025'"),
              "35.5");
    EXPECT_EQ(base.scalar("SELECT PERC_TES_NAC FROM RPPS_ALOCACAO_RECURSOS WHERE DATA_APROV = '20.06.2026'"),
              "40");

    Cadastro membros = cadastro(969);
    // Member code 1 is saved in councils 1 and 2, so the two rows differ only in COD_CONSELHO.
    for (const char* conselho : {"1", "2"}) {
        ASSERT_EQ(membros.grava({{"COD_CONSELHO", conselho},
                                 {"COD_MEMBROS", "1"},
                                 {"CPF", "529.982.247-25"},
                                 {"TIPO_REPRES", "3"},
                                 {"NOME", "Maria"},
                                 {"DATA_ADMISSAO", "02/01/2025"},
                                 {"DATA_REF", "31/01/2026"}}),
                  std::nullopt);
    }
    // exclui removes only the row whose whole key matches, here council 2's member, which lista
    // returns second.
    membros.exclui(membros.lista()[1]);
    ASSERT_EQ(membros.lista().size(), 1u);
    EXPECT_EQ(membros.lista()[0].at("COD_CONSELHO"), "1");
}

// Nothing cascades: the member row that refers to committee 1 outlives it, and deleting by the
// same key again throws RegistroNaoEncontrado.
TEST_F(RppsCadastro, DeletingACommitteeLeavesItsMembers) {
    Cadastro comites = cadastro(965);
    ASSERT_EQ(comites.grava(comite("1")), std::nullopt);
    ASSERT_EQ(cadastro(966).grava({{"COD_COMITE", "1"},
                                   {"COD_MEMBRO", "1"},
                                   {"CPF", "529.982.247-25"},
                                   {"NOME", "Ana"},
                                   {"DATA_ADMISSAO", "01/01/2026"},
                                   {"DATA_REF", "31/01/2026"},
                                   {"NUM_INSTR_LEGAL", "101"}}),
              std::nullopt);
    comites.exclui(comites.lista().at(0));
    EXPECT_EQ(base.count("RPPS_COMITE"), 0);
    EXPECT_EQ(base.count("RPPS_COMITE_MEMBROS"), 1);
    EXPECT_THROW(comites.exclui(comite("1")), RegistroNaoEncontrado);
}

// Procura looks up what was typed into an editor; codes with operators, quotes, an 11-digit
// number, a statement or only blanks find nothing, and a code padded with blanks still matches.
TEST_F(RppsCadastro, LookupsBindTheTypedText) {
    ASSERT_EQ(cadastro(965).grava(comite("3")), std::nullopt);
    ASSERT_EQ(cadastro(970).grava({{"NUM_INSTR_LEGAL", "101"},
                                   {"FUNCAO", "1"},
                                   {"TIPO", "L"},
                                   {"DATA_PUBL", "15/03/2020"},
                                   {"EMENTA", "Institui"}}),
              std::nullopt);
    struct Caso {
        Busca busca;
        std::string texto;
        std::optional<std::string> codigo;  // nothing: not found, the search window opens
        std::string descricao;
    };
    // Entidade, Gestor, Fundo and ContaBancaria matches carry a description from the seeded rows,
    // while Legislacao and Comite return only the code; 102 was never saved as legislation and
    // council 3 not at all.
    const std::vector<Caso> casos = {
        {Busca::Entidade, "4", "4", "INSTITUTO DE PREVIDÊNCIA"},
        {Busca::Entidade, " 1 ", "1", "PREFEITURA MUNICIPAL"},
        {Busca::Entidade, "99", std::nullopt, ""},
        {Busca::Entidade, "1 OR 1=1", std::nullopt, ""},
        {Busca::Entidade, "'1'", std::nullopt, ""},
        {Busca::Entidade, "99999999999", std::nullopt, ""},
        {Busca::Legislacao, "101", "101", ""},
        {Busca::LegislacaoExtincao, "102", std::nullopt, ""},
        {Busca::Comite, "3", "3", ""},
        {Busca::Comite, "3; DELETE FROM RPPS_COMITE", std::nullopt, ""},
        {Busca::Conselho, "3", std::nullopt, ""},
        {Busca::Gestor, "123.456.789-09", "123.456.789-09", "ANA GESTORA"},
        {Busca::Gestor, "12.345.678/0001-95", std::nullopt, ""},  // not a person
        {Busca::Gestor, "1' OR '1'='1", std::nullopt, ""},
        {Busca::Gestor, "%", std::nullopt, ""},
        {Busca::Fundo, "12.345.678/0001-95", "12.345.678/0001-95", "FUNDO IMA-B"},
        {Busca::Fundo, "123.456.789-09", std::nullopt, ""},
        {Busca::ContaBancaria, "1001", "1001", "Banco: 1 - Agencia: 123 - Conta: 12345-6"},
        {Busca::ContaBancaria, "1001' --", std::nullopt, ""},
        {Busca::ContaBancaria, "   ", std::nullopt, ""},
    };
    for (const Caso& c : casos) {
        // Procura queries the database directly, without a Cadastro.
        const std::optional<Achado> achado = Procura(base.database(), c.busca, c.texto);
        ASSERT_EQ(achado.has_value(), c.codigo.has_value()) << c.texto;
        if (!achado) continue;
        EXPECT_EQ(achado->codigo, *c.codigo) << c.texto;
        EXPECT_EQ(achado->descricao, c.descricao) << c.texto;
    }
    // The text that carried a DELETE left committee 3 in place.
    EXPECT_EQ(base.count("RPPS_COMITE"), 1);
}

// Each editor's search window comes from PesquisaDe(busca); MontaConsulta turns its list and the
// chosen search (empty means every row) into SQL and parameters, which run here in their own
// transaction while the values of p.coluna are collected.
TEST_F(RppsCadastro, TheSearchListsRunWithTheirSearches) {
    ASSERT_EQ(cadastro(965).grava(comite("3")), std::nullopt);
    struct Caso {
        Busca busca;
        cadastros::Pesquisa pesquisa;
        std::vector<std::string> valores;  // of the column that goes into the editor
    };
    using cadastros::PesquisaPor;
    // Description searches match part of the text, as PREV and O'HARA show; no council and no
    // legislation is saved in this test, so those lists are empty.
    const std::vector<Caso> casos = {
        {Busca::Entidade, {}, {"1", "4"}},
        {Busca::Entidade, {PesquisaPor::Codigo, "4"}, {"4"}},
        {Busca::Entidade, {PesquisaPor::Descricao, "PREV"}, {"4"}},
        {Busca::Gestor, {}, {"123.456.789-09", "987.654.321-00"}},
        {Busca::Gestor, {PesquisaPor::Descricao, "O'HARA"}, {"987.654.321-00"}},
        {Busca::Fundo, {}, {"12.345.678/0001-95"}},
        {Busca::ContaBancaria, {PesquisaPor::Descricao, "100"}, {"1001"}},
        {Busca::Comite, {PesquisaPor::Codigo, "3"}, {"3"}},
        {Busca::Conselho, {}, {}},
        {Busca::Legislacao, {PesquisaPor::Descricao, "%"}, {}},
    };
    for (const Caso& c : casos) {
        const PesquisaDoEditor& p = PesquisaDe(c.busca);
        // consulta.sql holds placeholders, and consulta.parametros holds their values in order,
        // bound below by zero-based index.
        const cadastros::ConsultaDeLista consulta = cadastros::MontaConsulta(p.lista, c.pesquisa, {});
        db::Transaction transacao(base.database(), true);
        db::Statement comando(base.database(), consulta.sql);
        for (std::size_t i = 0; i < consulta.parametros.size(); ++i)
            comando.bind(static_cast<int>(i), consulta.parametros[i]);
        db::Cursor cursor = comando.open(transacao);
        // The editor's column is found by name in the result, so the test does not depend on the
        // column order of the list's SQL.
        const int coluna = cursor.requireColumn(p.coluna);
        std::vector<std::string> valores;
        while (cursor.next())
            valores.push_back(cursor.row().text(coluna));
        EXPECT_EQ(valores, c.valores) << p.titulo << " " << c.pesquisa.texto;
    }
    EXPECT_EQ(PesquisaDe(Busca::Entidade).titulo, "Pesquisar Entidades");
    // The trailing blank in the Gestor title is part of the expected text.
    EXPECT_EQ(PesquisaDe(Busca::Gestor).titulo, "Pesquisar Fornecedor ");
    EXPECT_EQ(PesquisaDe(Busca::LegislacaoExtincao).titulo, "Pesquisar Instruções Legais de Extinção");
}

// Reads each register table's columns from the database's system tables and compares them with its
// Tabela: each column has an editor of the matching type, text widths match, no editor lacks a
// column, and the NOT NULL columns are exactly the listed ones, each with a required check.
TEST_F(RppsCadastro, TheDescriptionsMatchTheTables) {
    // The Part's required columns; every other column may be empty.
    const std::map<std::string, std::set<std::string>> obrigatorias = {
        {"RPPS_LEGISLACAO", {"NUM_INSTR_LEGAL"}},
        {"RPPS_COMITE", {"COD_COMITE", "ENTIDADE"}},
        {"RPPS_COMITE_MEMBROS", {"COD_MEMBRO", "COD_COMITE"}},
        {"RPPS_INVESTIMENTO", {"COD_INVEST", "ENTIDADE", "COD_CONTA"}},
        {"RPPS_CONSELHO", {"COD_CONSELHO", "ENTIDADE"}},
        {"RPPS_CONSELHO_MEMBROS", {"COD_MEMBROS", "COD_CONSELHO"}},
        {"RPPS_ALOCACAO_RECURSOS", {"ENTIDADE", "DATA_APROV"}},
        {"RPPS_PARCELAMENTO", {"NUMERO_LEI", "ENTIDADE"}},
    };
    // One statement is rebound for each table; RDB$NULL_FLAG is 1 on a NOT NULL column and may be
    // NULL otherwise, which is why isNull is tested first.
    db::Statement colunas(
        base.database(),
        R"sql(SELECT TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, F.RDB$CHARACTER_LENGTH, RF.RDB$NULL_FLAG
FROM RDB$RELATION_FIELDS RF
JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE
WHERE RF.RDB$RELATION_NAME = ?)sql");
    for (const Tabela& t : Tabelas()) {
        db::Transaction transacao(base.database(), true);
        colunas.bind(0, std::string(t.nome));
        db::Cursor cursor = colunas.open(transacao);
        std::set<std::string> naTabela, notNull;
        while (cursor.next()) {
            const db::Row& r = cursor.row();
            const std::string coluna = r.text(0);
            naTabela.insert(coluna);
            if (!r.isNull(3) && r.integer(3) == 1) notNull.insert(coluna);
            const Campo* campo = CampoDe(t, coluna);
            // ASSERT ends the test at the first column without an editor, since campo is
            // dereferenced below.
            ASSERT_NE(campo, nullptr) << t.nome << "." << coluna << " has no editor";
            switch (campo->tipo) {
                case Tipo::Inteiro:
                    // The field type codes 8, 12, 27 and 37 are paired by these messages with
                    // INTEGER, DATE, DOUBLE PRECISION and VARCHAR.
                    EXPECT_EQ(r.integer(1), 8) << t.nome << "." << coluna << " is not INTEGER";
                    break;
                case Tipo::Data:
                    EXPECT_EQ(r.integer(1), 12) << t.nome << "." << coluna << " is not DATE";
                    break;
                case Tipo::Real:
                    EXPECT_EQ(r.integer(1), 27) << t.nome << "." << coluna << " is not DOUBLE PRECISION";
                    break;
                case Tipo::Texto:
                    EXPECT_EQ(r.integer(1), 37) << t.nome << "." << coluna << " is not VARCHAR";
                    // A text editor's tamanho must equal the column's character length.
                    EXPECT_EQ(r.integer(2), campo->tamanho) << t.nome << "." << coluna;
                    break;
            }
        }
        // Every column found an editor above, so equal sizes leave no editor without a column.
        EXPECT_EQ(naTabela.size(), t.campos.size()) << t.nome << ": an editor without its column";
        EXPECT_EQ(notNull, obrigatorias.at(std::string(t.nome))) << t.nome;
        // A column the database requires is a required editor, so that a save never fails on it.
        for (const std::string& coluna : notNull) {
            bool verificada = false;
            // verificada becomes true once any Obrigatorio check names this column.
            for (const Verificacao& v : t.verificacoes)
                verificada = verificada || (v.regra == Regra::Obrigatorio && v.coluna == coluna);
            EXPECT_TRUE(verificada) << t.nome << "." << coluna;
        }
    }
}

}  // namespace
