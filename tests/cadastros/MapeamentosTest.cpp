// SPDX-License-Identifier: Proprietary
// The court-code mappings: the grid lists show what owns allocations, a save writes the changed
// rows in one transaction (a blank code as NULL, all or nothing), the entity record and the
// revenue unit with its name found by the court codes; and the pick lists' bound filters.
#include <gtest/gtest.h>

#include "Fixture.h"
#include "cadastros/EditorDeTexto.h"
#include "cadastros/Mapeamentos.h"
#include "cadastros/Pesquisas.h"

using namespace simce;
using namespace simce::cadastros;

namespace {

// Before each test, SetUp seeds the database with UnidadesComDotacao. The expected names, codes
// and counts below all come from that seed.
class MapeamentosTest : public ::testing::Test {
  protected:
    void SetUp() override { test::UnidadesComDotacao(base); }

    // Joins one field of every row with commas, with no trailing comma and "" for no rows, so one
    // comparison checks a whole column and its order.
    static std::string coluna(const std::vector<Registro>& rs, std::string_view campo) {
        std::string out;
        for (const Registro& r : rs)
            out += (out.empty() ? "" : ",") + r.texto(campo);
        return out;
    }

    // A member, so a new one is built with the fixture object that gtest creates for each test.
    test::FreshDatabase base;
};

TEST_F(MapeamentosTest, GridsListOnlyWhatOwnsAllocations) {
    EXPECT_EQ(coluna(CodigosDeOrgaos(base.database()).le(), "PODER"), "01,02");
    EXPECT_EQ(coluna(CodigosDeUnidadesOrcamentarias(base.database()).le(), "NOME"),
              "SECRETARIA DE ADMINISTRAÇÃO,SECRETARIA DE SAÚDE,CÂMARA");
    EXPECT_EQ(coluna(CodigosDeUnidadesGestoras(base.database()).le(), "CODTCE"), "101,201,301");
    CodigosDeUnidadesGestoras g(base.database());
    // editavel takes a position in the descriptor's field list. Only CODTCE, LEI_NUMERO and DT_LEI
    // may be edited.
    const auto campos = g.descricao().tabela.campos;
    std::vector<std::string> editaveis;
    for (std::size_t i = 0; i < campos.size(); ++i)
        if (g.editavel(i)) editaveis.emplace_back(campos[i].nome);
    EXPECT_EQ(editaveis, (std::vector<std::string>{"CODTCE", "LEI_NUMERO", "DT_LEI"}));
}

TEST_F(MapeamentosTest, GridSavesChangedRowsAllOrNothing) {
    CodigosDeUnidadesGestoras grade(base.database());
    std::vector<Registro> linhas = grade.le();
    linhas[0].define("CODTCE", "   ");  // erased: stored as NULL, not blanks
    linhas[1].define("LEI_NUMERO", "123");
    // Dates are typed as dd/mm/yyyy. The database concatenation below reads this one back as
    // 2025-06-05.
    linhas[1].define("DT_LEI", "05/06/2025");
    // grava returns the number of rows it wrote: here the two rows that were changed.
    EXPECT_EQ(grade.grava(linhas), 2);
    EXPECT_EQ(
        base.scalar("SELECT COUNT(*) FROM TABUNIDADE WHERE UNIDADE = '01' AND ORGAO = '01' AND PODER = '01' "
                    "AND CODTCE IS NULL"),
        "1");
    EXPECT_EQ(
        base.scalar("SELECT LEI_NUMERO || ' ' || DT_LEI FROM TABUNIDADE WHERE PODER = '01' AND ORGAO = '02'"),
        "123 2025-06-05");
    EXPECT_EQ(grade.grava(linhas), 0);  // nothing changed: nothing written

    // A bad value in one row: the checks name it and nothing is written.
    linhas[0].define("CODTCE", "777");
    // Row 0 holds a valid change, but the invalid row 2 alone is reported, numbered from one as
    // "Linha 3". Nothing is written.
    linhas[2].define("LEI_NUMERO", "12a");
    try {
        grade.grava(linhas);
        FAIL();
    } catch (const ErroDeVerificacao& e) {
        EXPECT_EQ(e.mensagens(),
                  std::vector<std::string>{"Linha 3: O Campo \"Nº Lei\" deve ser um número inteiro."});
    }
    // A row changed by another user: the whole save is rolled back.
    linhas[2].define("LEI_NUMERO", "9");
    // This changes a stored row behind the grid's back. The next save then throws, and "777" in
    // row 0 must not be found, so the valid row was undone with the rest.
    base.execute("UPDATE TABUNIDADE SET LEI_NUMERO = 1 WHERE PODER = '02'");
    EXPECT_THROW(grade.grava(linhas), db::DbError);
    EXPECT_EQ(base.scalar("SELECT COUNT(*) FROM TABUNIDADE WHERE CODTCE = '777'"), "0");
    EXPECT_EQ(linhas[0].texto("CODTCE"), "777");  // the edits stay for another try
}

TEST_F(MapeamentosTest, BankAccountsTakeTheUnitCodes) {
    // insertRows takes a column list and one value list per row, in the same order.
    base.insertRows("DESCON", {"CONTA", "EMPRESA", "BANCO", "RECUR"}, {{"0001", 1, "001", "MOVIMENTO"}});
    ContasBancarias contas(base.database());
    std::vector<Registro> linhas = contas.le();
    ASSERT_EQ(linhas.size(), 1u);
    // DESCRICAO shows the RECUR text.
    EXPECT_EQ(linhas[0].texto("DESCRICAO"), "MOVIMENTO");
    linhas[0].define("ORGAO_TCE", "01");
    linhas[0].define("UNIDADE_TCE", "02");
    contas.grava(linhas);
    EXPECT_EQ(base.scalar("SELECT ORGAO_TCE || UNIDADE_TCE FROM DESCON"), "0102");
}

TEST_F(MapeamentosTest, EntityRecordAndPowers) {
    Entidades entidades(base.database());
    // An empty Pesquisa lists every entity that owns an allocation, sorted by the descriptor's
    // initial order.
    const Linhas lista = entidades.pesquisa({}, Entidades::descricaoDeEntidades().ordemInicial);
    ASSERT_EQ(lista.size(), 2u);  // entity 3 owns no allocation
    EXPECT_EQ(lista.valor(0, "NOME"), "CÂMARA MUNICIPAL");
    EXPECT_EQ(entidades.pesquisa({PesquisaPor::Descricao, "PREF"}, {}).size(), 1u);
    // carrega is dereferenced without a check, so the key from list row 1 must load.
    Registro r = *entidades.carrega(entidades.chaveDaLinha(lista, 1));
    r.define("CGC", "12.345.678/0001-90");
    r.define("TIPO_TCE", "0");
    r.define("PODER", "01");
    r.define("FONE", "(85)3333-4444");
    entidades.grava(r);
    EXPECT_EQ(base.scalar("SELECT CGC || ' ' || TIPO_TCE || ' ' || PODER FROM TABEMPRESA WHERE EMPRESA = 1"),
              "12.345.678/0001-90 0 01");
    // A non-numeric municipality code is refused by the checks, as ErroDeVerificacao rather than a
    // database error.
    r.define("CODMUNTCE", "cinquenta");
    EXPECT_THROW(entidades.grava(r), ErroDeVerificacao);
    const Linhas poderes = entidades.poderes();
    EXPECT_EQ(poderes.size(), 2u);
}

TEST_F(MapeamentosTest, RevenueUnitStoresCourtCodesAndFindsTheNameByThem) {
    base.insert("CADCLI", {{"CGC", "00.000.000/0001-00"}, {"MEXER", "2026"}, {"CLNT1", "MUNICÍPIO"}});
    // Each part becomes two digits: "1" and "5" give "0105", and the three-digit "106" gives "06".
    EXPECT_EQ(CodigoDaReceita("1", "5"), "0105");
    EXPECT_EQ(CodigoDaReceita("01", "106"), "0106");
    UnidadeDaReceita receita(base.database());
    // NOME is empty while no code is stored.
    Registro r = *receita.registro();
    EXPECT_EQ(r.texto("NOME"), "");
    const Linhas unidades = UnidadesOrcamentarias(base.database());
    ASSERT_EQ(unidades.valor(1, "NOME"), "SECRETARIA DE SAÚDE");
    // The code is built from list row 1 (SECRETARIA DE SAÚDE), giving "0106".
    r.define("TCECE_REC", CodigoDaReceita(unidades.valor(1, "PODERTCE"), unidades.valor(1, "CODTCE")));
    receita.grava(r);
    EXPECT_EQ(r.texto("TCECE_REC"), "0106");
    // grava fills NOME into the caller's record, and a fresh read shows the same name.
    EXPECT_EQ(r.texto("NOME"), "SECRETARIA DE SAÚDE");
    EXPECT_EQ(receita.registro()->texto("NOME"), "SECRETARIA DE SAÚDE");
}

TEST_F(MapeamentosTest, PickListsBindTheirFilters) {
    EXPECT_EQ(UnidadesGestoras(base.database()).size(), 3u);
    base.insertRows("DESFOR", {"CODIF", "NOME", "INSMF"}, {{1, "ANA D'ARC", "111"}, {2, "BRUNO", "222"}});
    // Commitment 102 has element "30". The expected lists never include it, even with no filter.
    base.insertRows("DESPES", {"PKEMP", "NEMPG", "ELEMENTO", "CODIF", "VADEM"},
                    {{10, 100, "14", 1, *Decimal::parse("50.00")},
                     {11, 101, "14", 2, *Decimal::parse("60.00")},
                     {12, 102, "30", 2, *Decimal::parse("70.00")}});
    base.insertRows("LIQUIDACAO", {"PKEMP", "NUMSUB", "DATAE"},
                    {{10, 1, Date{2026, 1, 10}}, {11, 1, Date{2026, 2, 10}}, {12, 1, Date{2026, 1, 5}}});
    struct Caso {
        FiltroDeLiquidacoes filtro;
        std::vector<std::string> empenhos;
    };
    // Filter fields in order: commitment, name, start date, end date. " 101 " is trimmed. A name
    // with a quote matches as typed. The injected text matches nothing. The February window keeps
    // only 101, settled on 10 Feb.
    const Caso casos[] = {
        {{}, {"100", "101"}},
        {{" 101 ", "", {}, {}}, {"101"}},
        {{"", "D'ARC", {}, {}}, {"100"}},
        {{"", "' OR 1=1 --", {}, {}}, {}},
        {{"", "", Date{2026, 2, 1}, Date{2026, 2, 28}}, {"101"}},
        {{"", "", Date{2026, 2, 1}, std::nullopt}, {"100", "101"}},  // one date alone does not filter
    };
    for (const Caso& c : casos) {
        const Linhas l = Liquidacoes(base.database(), c.filtro);
        std::vector<std::string> empenhos;
        for (std::size_t i = 0; i < l.size(); ++i)
            empenhos.push_back(l.valor(i, "NEMPG"));
        EXPECT_EQ(empenhos, c.empenhos) << c.filtro.empenho << c.filtro.nome;
    }
    // A commitment text that is not a number raises DbError instead of becoming part of the SQL.
    EXPECT_THROW(Liquidacoes(base.database(), {"1) OR (1=1", "", {}, {}}), db::DbError);

    base.insertRows(
        "TABCATEC", {"CATEC", "NOME"},
        {{"3.1.90.11.00", "VENCIMENTOS"}, {"3.1.90.13.00", "OBRIGAÇÕES"}, {"3.3.90.14.00", "DIÁRIAS"}});
    // Blanks become "_", LIKE's one-character wildcard, and the dots stay. "3.1.90.__.__" matches
    // both 3.1.90 rows but not 3.3.90.14.00, and an all-blank mask matches all three.
    EXPECT_EQ(PadraoDaCategoria("3.1.90.  .  "), "3.1.90.__.__");
    EXPECT_EQ(CategoriasEconomicas(base.database(), PadraoDaCategoria("3.1.90.  .  "), "").size(), 2u);
    EXPECT_EQ(CategoriasEconomicas(base.database(), PadraoDaCategoria(" . .  .  .  "), "").size(), 3u);
    EXPECT_EQ(CategoriasEconomicas(base.database(), "", "DIÁ").size(), 1u);
    // The quote text is only a bound name filter, so it matches no row.
    EXPECT_EQ(CategoriasEconomicas(base.database(), "", "' OR ''='").size(), 0u);
}

TEST(EditorDeTexto, KeptPerUserAndChecked) {
    test::TempDir dir;
    const auto arquivo = dir / "cfg" / "SIMCE.ini";
    // A file that does not exist yet reads as "".
    EXPECT_EQ(LeEditor(arquivo), "");
    // The write succeeds under a "cfg" folder this test never creates. The path, with blanks and
    // accents, reads back intact.
    ASSERT_TRUE(GravaEditor(arquivo, "/usr/bin/editor com espaço"));
    EXPECT_EQ(LeEditor(arquivo), "/usr/bin/editor com espaço");
    // An empty path reports no problem. A bare name must be a full path; a missing path, a plain
    // file and a folder each get a message.
    EXPECT_EQ(ProblemaDoEditor(""), "");
    EXPECT_EQ(ProblemaDoEditor("/bin/sh"), "");
    EXPECT_EQ(ProblemaDoEditor("sh"), "Informe o caminho completo do aplicativo.");
    EXPECT_EQ(ProblemaDoEditor((dir / "nada").string()),
              "O aplicativo \"" + (dir / "nada").string() + "\" não foi encontrado.");
    EXPECT_EQ(ProblemaDoEditor(arquivo.string()),
              "O arquivo \"" + arquivo.string() + "\" não é um aplicativo.");
    EXPECT_NE(ProblemaDoEditor(dir.path().string()), "");  // a folder
}

}  // namespace
