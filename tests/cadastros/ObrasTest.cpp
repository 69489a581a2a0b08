// SPDX-License-Identifier: Proprietary
// Works and per-diems: searches whose typed text is only ever a bound value, the checks that keep a
// save from failing in the database (a code another work has, a text longer than its column, a date
// the court's files cannot hold, a settlement that does not exist), the budget-unit lookup.
#include <gtest/gtest.h>

#include "Fixture.h"
#include "cadastros/Obras.h"

using namespace simce;
using namespace simce::cadastros;

namespace {

// One creditor, two commitments and three settlements: 6001/1, 6001/2 and 6002/1. Only 6001/2 is
// left free once a per-diem is saved for 6001/1.
void Liquidacoes(test::TestDatabase& base) {
    base.insertRows("DESFOR", {"CODIF", "INSMF", "NOME"}, {{600, "123.456.789-09", "ANA DIARISTA"}});
    base.insertRows("DESPES", {"PKEMP", "FICHA", "NEMPG", "DATAE", "VADEM", "ELEMENTO", "CODIF"},
                    {{6001, 1, 601, Date{2026, 1, 5}, 450.0, "14", 600},
                     {6002, 1, 602, Date{2026, 1, 6}, 90.0, "30", 600}});
    base.insertRows("LIQUIDACAO", {"PKEMP", "NUMSUB", "DATAE", "VADEM"},
                    {{6001, 1, Date{2026, 1, 10}, 450.0},
                     {6001, 2, Date{2026, 1, 11}, 10.0},
                     {6002, 1, Date{2026, 1, 12}, 90.0}});
}

// Fills the fields each save needs, with the value in "1.234,56" form, which is stored as 1234.56.
Registro obra(Obras& obras, const std::string& codigo, const std::string& descricao) {
    Registro r = obras.novo();
    r.define("CODIGO_OBR", codigo);
    r.define("DESCRICAO_OBR", descricao);
    r.define("DATA_PRESTACAO_OBR", "10/01/2026");
    r.define("VALOR_OBR", "1.234,56");
    return r;
}

// Joins all messages with "|", so one expected message can be found among several.
std::string mensagens(const ErroDeVerificacao& e) {
    std::string t;
    for (const auto& m : e.mensagens())
        t += m + "|";
    return t;
}

TEST(Obras, SaveChecksAndSearch) {
    test::FreshDatabase base;
    test::UnidadesComDotacao(base);
    Obras obras(base.database());
    Registro a = obras.novo();
    // A new record comes with TIPO_OBR "O".
    EXPECT_EQ(a.texto("TIPO_OBR"), "O");
    // The description carries % and quotes, which later searches must treat as plain text.
    a = obra(obras, "12", "PAVIMENTAÇÃO DA RUA 50% 'CENTRO'");
    obras.grava(a);
    EXPECT_EQ(base.scalar("SELECT VALOR_OBR FROM TCMCE_OBRA WHERE CODIGO_OBR = 12"), "1234.56");
    EXPECT_EQ(base.scalar("SELECT TIPO_OBR FROM TCMCE_OBRA WHERE CODIGO_OBR = 12"), "O");
    Registro escola = obra(obras, "13", "ESCOLA");
    obras.grava(escola);

    // Each case changes one field of a new work 14 and must be refused by the checks. The count
    // staying at 2 after each shows nothing reached the table.
    const struct {
        std::string erro;
        std::function<void(Registro&)> muda;
    } casos[] = {
        {"Já existe uma Obra com o Código 12.", [](Registro& r) { r.define("CODIGO_OBR", "12"); }},
        {"Informe o Código da Obra, de 1 a 9999.", [](Registro& r) { r.define("CODIGO_OBR", "12345"); }},
        {"Informe o Código da Obra, de 1 a 9999.", [](Registro& r) { r.define("CODIGO_OBR", ""); }},
        {"O Campo \"Descrição da Obra\" aceita no máximo 510 caracteres.",
         [](Registro& r) { r.define("DESCRICAO_OBR", std::string(511, 'x')); }},
        {"Data inválida no Campo \"Previsão de Término\", favor redigitá-la.",
         [](Registro& r) { r.define("DATA_TERMINO_OBR", "30/06/0206"); }},
        {"Data inválida no Campo \"Data Início Obra\", favor redigitá-la.",
         [](Registro& r) { r.define("DATA_INI_OBR", "31/02/2026"); }},
        {"O Campo \"Valor da Obra/Serv.\" deve ser um número (ex.: 1.234,56).",
         [](Registro& r) { r.define("VALOR_OBR", "1,2,3"); }},
    };
    for (const auto& c : casos) {
        Registro r = obra(obras, "14", "NOVA");
        c.muda(r);
        try {
            obras.grava(r);
            ADD_FAILURE() << c.erro;
        } catch (const ErroDeVerificacao& e) {
            EXPECT_NE(mensagens(e).find(c.erro), std::string::npos) << mensagens(e);
        }
        EXPECT_EQ(base.count("TCMCE_OBRA"), 2);
    }
    // Changing an existing work to another's code is refused as well; changing it to a free one works.
    Registro b = *obras.carrega({"13"});
    b.define("CODIGO_OBR", "12");
    EXPECT_THROW(obras.grava(b), ErroDeVerificacao);
    b.define("CODIGO_OBR", "15");
    obras.grava(b);
    EXPECT_EQ(base.scalar("SELECT DESCRICAO_OBR FROM TCMCE_OBRA WHERE CODIGO_OBR = 15"), "ESCOLA");

    // The searches: typed text is a value, never SQL.
    const struct {
        Pesquisa pesquisa;
        std::size_t linhas;
    } pesquisas[] = {
        {{PesquisaPor::Descricao, "50%"}, 1},
        {{PesquisaPor::Descricao, "'CENTRO'"}, 1},
        {{PesquisaPor::Descricao, "' OR '1'='1"}, 0},
        {{PesquisaPor::Descricao, "ESC_LA"}, 1},
        {{PesquisaPor::Descricao, ""}, 2},
        {{PesquisaPor::Codigo, "15"}, 1},
    };
    for (const auto& p : pesquisas)
        EXPECT_EQ(obras.pesquisa(p.pesquisa, {}).size(), p.linhas) << p.pesquisa.texto;
    // A code search that is not digits raises DbError, and the table is untouched.
    EXPECT_THROW(obras.pesquisa({PesquisaPor::Codigo, "1 OR 1=1"}, {}), db::DbError);
    EXPECT_EQ(base.count("TCMCE_OBRA"), 2);
}

TEST(Obras, BudgetUnitOfAWork) {
    test::FreshDatabase base;
    test::UnidadesComDotacao(base);  // organ court codes 1 and 2; budget units 5, 06, 01
    Obras obras(base.database());
    // The text acts as a bound LIKE pattern: "02%" finds 0201. A pattern for an organ without
    // allocations, a quote text and an empty text find nothing.
    const struct {
        const char* texto;
        const char* codigo;  // nullptr: none
        const char* nome;
    } casos[] = {
        {"0105", "0105", "SECRETARIA DE ADMINISTRAÇÃO"},
        {"0106", "0106", "SECRETARIA DE SAÚDE"},
        {"02%", "0201", "CÂMARA"},
        {"03__", nullptr, ""},  // organ 3 has no allocations
        {"0105' OR '1'='1", nullptr, ""},
        {"", nullptr, ""},
    };
    for (const auto& c : casos) {
        const auto u = obras.unidade(c.texto);
        if (!c.codigo) {
            EXPECT_FALSE(u) << c.texto;
            continue;
        }
        ASSERT_TRUE(u) << c.texto;
        EXPECT_EQ(u->codigo, c.codigo);
        EXPECT_EQ(u->nome, c.nome);
    }
    // Both parts are padded to two digits.
    EXPECT_EQ(Obras::CodigoDaUnidade("1", "5"), "0105");
    // The name beside a stored code is the unit's the layouts will read.
    Registro r = obra(obras, "1", "OBRA");
    r.define("ORGAO_OBR", "0106");
    obras.grava(r);
    // grava fills NOME_UNIDADE into the caller's record from the unit just stored.
    EXPECT_EQ(r.texto("NOME_UNIDADE"), "SECRETARIA DE SAÚDE");
}

TEST(Diarias, SettlementChecksAndSearch) {
    test::FreshDatabase base;
    Liquidacoes(base);
    Diarias diarias(base.database());
    // Only the pair 6001/2 exists among these. A quote text is not a match.
    EXPECT_TRUE(diarias.liquidacaoExiste("6001", "2"));
    EXPECT_FALSE(diarias.liquidacaoExiste("6001", "3"));
    EXPECT_FALSE(diarias.liquidacaoExiste("6001' OR '1'='1", "1"));

    Registro d = diarias.novo();
    d.define("PKEMP", "6001");
    d.define("NUMSUB", "1");
    d.define("NOME", "ANA DIARISTA");
    // 255 characters is the accepted limit; the case below with 256 is refused.
    d.define("MOTIVO", std::string(255, 'm'));
    d.define("HORA_SAIDA", "7:30");
    d.define("QTD", "2,5");
    d.define("VLR_TOTAL", "450,00");
    diarias.grava(d);
    // "7:30" is stored as 07:30:00 and "2,5" as 2.5. NEMPG is filled from commitment 6001.
    EXPECT_EQ(base.scalar("SELECT HORA_SAIDA FROM TCMCE_DIARIA"), "07:30:00");
    EXPECT_EQ(base.scalar("SELECT QTD FROM TCMCE_DIARIA"), "2.5");
    EXPECT_EQ(d.texto("NEMPG"), "601");
    // A change of a time and a value is found by the values as read.
    d.define("HORA_SAIDA", "08:00");
    d.define("VLR_TOTAL", "451");
    diarias.grava(d);
    EXPECT_EQ(base.scalar("SELECT VLR_TOTAL FROM TCMCE_DIARIA"), "451");

    const struct {
        std::string erro;
        std::function<void(Registro&)> muda;
    } casos[] = {
        {"Já existe uma Diária cadastrada para esta Liquidação.", [](Registro&) {}},
        {"A Liquidação 6001/3 não foi encontrada.", [](Registro& r) { r.define("NUMSUB", "3"); }},
        {"Selecione a Liquidação da Diária.", [](Registro& r) { r.define("PKEMP", ""); }},
        {"O Campo \"Motivo\" aceita no máximo 255 caracteres.",
         [](Registro& r) { r.define("NUMSUB", "2"), r.define("MOTIVO", std::string(256, 'm')); }},
        {"Hora inválida no Campo \"Hora da Chegada\" (use hh:mm).",
         [](Registro& r) { r.define("NUMSUB", "2"), r.define("HORA_CHEGADA", "25:00"); }},
    };
    for (const auto& c : casos) {
        Registro r = diarias.novo();
        r.define("PKEMP", "6001");
        r.define("NUMSUB", "1");
        c.muda(r);
        try {
            diarias.grava(r);
            ADD_FAILURE() << c.erro;
        } catch (const ErroDeVerificacao& e) {
            EXPECT_NE(mensagens(e).find(c.erro), std::string::npos) << mensagens(e);
        }
    }
    EXPECT_EQ(base.count("TCMCE_DIARIA"), 1);

    // The list: by commitment number (not by the settlement key) or by the agent's name.
    EXPECT_EQ(diarias.pesquisa({PesquisaPor::Codigo, "601"}, {}).size(), 1u);
    EXPECT_EQ(diarias.pesquisa({PesquisaPor::Codigo, "6001"}, {}).size(), 0u);
    EXPECT_EQ(diarias.pesquisa({PesquisaPor::Descricao, "ana"}, {}).size(), 0u);  // as typed: LIKE is exact
    EXPECT_EQ(diarias.pesquisa({PesquisaPor::Descricao, "DIAR"}, {}).size(), 1u);
    EXPECT_EQ(diarias.pesquisa({PesquisaPor::Descricao, "%' OR '1'='1"}, {}).size(), 0u);
    const Linhas linhas = diarias.pesquisa({}, {});
    ASSERT_EQ(linhas.size(), 1u);
    // The key of a row is its PKEMP and NUMSUB, in that order.
    EXPECT_EQ(diarias.chaveDaLinha(linhas, 0), (std::vector<std::string>{"6001", "1"}));
    EXPECT_TRUE(diarias.carrega({"6001", "1"}));

    // A per-diem whose settlement is gone is neither listed nor loaded.
    base.execute("DELETE FROM LIQUIDACAO WHERE PKEMP = 6001 AND NUMSUB = 1");
    EXPECT_TRUE(diarias.pesquisa({}, {}).empty());
    EXPECT_FALSE(diarias.carrega({"6001", "1"}));
}

}  // namespace
