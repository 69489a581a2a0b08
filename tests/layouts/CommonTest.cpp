// SPDX-License-Identifier: Proprietary
// What the layout families share: the findings several layouts make, the asset files' date
// condition, the balance files' entity letter, and the run store the layouts keep their totals in.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/RunStore.h"
#include "engine/ValidationLog.h"
#include "funcoes/Funcoes.h"
#include "layouts/Common.h"

using namespace simce;
using namespace simce::layouts;

TEST(SharedFindings, NameTheFieldTheValueAndWhereToFixIt) {
    struct Case {
        engine::Finding finding;
        int coluna;
        const char* id;
        const char* erro;
        const char* valor;
        const char* solucao;
    };
    const Case cases[] = {
        {OrgaoNaoParametrizado(5), 5, "CÓDIGO DO ORGÃO", "O CÓDIGO DO ORGÃO PRECISA SER PARAMETRIZADO",
         "CAMPO VAZIO", "INFORME NO MENU RELACIONAMENTOS > ORGÃOS "},
        {OrgaoNaoParametrizado(4, kSolucaoContaBancaria), 4, "CÓDIGO DO ORGÃO",
         "O CÓDIGO DO ORGÃO PRECISA SER PARAMETRIZADO", "CAMPO VAZIO",
         "INFORME NO MENU RELACIONAMENTOS > CONTA BANCARIA"},
        {UnidadeNaoParametrizada(6), 6, "CÓDIGO DA UNIDADE ORÇAMENTÁRIA",
         "O CÓDIGO DA UNIDADE ORÇAMENTÁRIA PRECISA SER PARAMETRIZADO", "CAMPO VAZIO",
         "INFORME NO MENU RELACIONAMENTOS > UNIDADE ORÇAMENTÁRIA "},
        {FonteNaoParametrizada(9), 9, "ESPECIFICAÇÃO DA FONTE",
         "O CÓDIGO DA FONTE DE RECURSO PRECISA SER PARAMETRIZADO", "CAMPO VAZIO",
         "INFORME NO MENU RELACIONAMENTOS > FONTE DE RECURSO "},
        {UnidadeGestoraNaoParametrizada(4, "  "), 4, "CÓDIGO DA UNIDADE GESTORA",
         "O CÓDIGO DA UNIDADE GESTORA PRECISA SER PARAMETRIZADO", "CAMPO VAZIO",
         "INFORME NO MENU RELACIONAMENTOS > UNIDADE GESTORA "},
        {UnidadeGestoraNaoParametrizada(4, "12A"), 4, "CÓDIGO DA UNIDADE GESTORA",
         "O CÓDIGO DA UNIDADE GESTORA PRECISA SER PARAMETRIZADO", "VALOR INVÁLIDO: 12A",
         "INFORME NO MENU RELACIONAMENTOS > UNIDADE GESTORA "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(c.finding.coluna, c.coluna);
        EXPECT_EQ(c.finding.id, c.id);
        EXPECT_EQ(c.finding.erro, c.erro);
        EXPECT_EQ(c.finding.valor, c.valor);
        EXPECT_EQ(c.finding.solucao, c.solucao);
    }
}

TEST(AssetPeriod, IsTheWholeYearToJanuaryOrTheMonth) {
    engine::RunValues v;
    v.entidades = {1};
    v.setReferencia(1, 2026);
    engine::BoundQuery january = engine::ExpandQuery("WHERE 1=1 {PERIODO_PAT}", v, {}, FragmentoPeriodoPat);
    EXPECT_EQ(january.sql, "WHERE 1=1  AND (M.DATA_MOV <=CAST(? AS DATE)) ");
    ASSERT_EQ(january.params.size(), 1u);
    EXPECT_EQ(std::get<Date>(january.params[0]), (Date{2026, 1, 31}));

    v.setReferencia(4, 2026);
    engine::BoundQuery april = engine::ExpandQuery("WHERE 1=1 {PERIODO_PAT}", v, {}, FragmentoPeriodoPat);
    EXPECT_EQ(april.sql, "WHERE 1=1  AND (M.DATA_MOV >=CAST(? AS DATE) AND M.DATA_MOV <=CAST(? AS DATE)) ");
    ASSERT_EQ(april.params.size(), 2u);
    EXPECT_EQ(std::get<Date>(april.params[0]), (Date{2026, 4, 1}));
    EXPECT_EQ(std::get<Date>(april.params[1]), (Date{2026, 4, 30}));
    EXPECT_FALSE(FragmentoPeriodoPat("PERIODO", v));
}

TEST(BalanceFiles, EntityLetterIsCForThePrefeituraAndGOtherwise) {
    engine::RunValues v;
    const std::pair<engine::Responsabilidade, char> cases[] = {{engine::Responsabilidade::PR, 'C'},
                                                               {engine::Responsabilidade::CA, 'G'},
                                                               {engine::Responsabilidade::UG, 'G'}};
    for (auto [responsabilidade, letra] : cases) {
        v.responsabilidade = responsabilidade;
        EXPECT_EQ(LetraEntidadeBalancete(v), letra);
    }
}

TEST(RunStore, KeepsOneEntryPerTypeUntilCleared) {
    struct Soma {
        long total = 0;
    };
    struct OutraSoma {
        long total = 0;
    };
    engine::RunStore store;
    EXPECT_EQ(store.find<Soma>(), nullptr);
    store.get<Soma>().total += 5;
    store.get<Soma>().total += 2;
    EXPECT_EQ(store.get<OutraSoma>().total, 0) << "another type is another entry";
    ASSERT_NE(store.find<Soma>(), nullptr);
    EXPECT_EQ(store.find<Soma>()->total, 7);
    store.clear();
    EXPECT_EQ(store.find<Soma>(), nullptr);
    EXPECT_EQ(store.get<Soma>().total, 0);
}

// The written forms the checks judge: what a text field and a zero-filled code field keep of a value.
TEST(WrittenForm, WhatTheTextAndZerosFieldsKeep) {
    struct Case {
        const char* value;
        int width;
        const char* texto;  // escrito::Texto
        const char* zeros;  // escrito::Zeros
    };
    const Case cases[] = {
        {"", 2, "  ", "  "},
        {"   ", 2, "  ", "  "},
        {"01", 2, "01", "01"},
        {"7", 2, "7", "7"},     // the zero filler is not part of the value
        {"\t", 2, "  ", "  "},  // a tab is not blank as read, but nothing of it is written
        {"ºª", 2, "  ", "  "},  // not SIM characters
        {"--", 2, "  ", "  "},  // hyphens are deleted
        {"A-B", 5, "AB", "AB"},
        {"Jo-Sé", 10, "JOSE", "JOSE"},
        {"ºª°§¹²³", 40, "                                        ",
         "                                        "},
        {"123", 2, "12", "12"},    // cut to the width
        {"a/b", 3, "A/B", "A B"},  // the zeros field cleans the slash as well
    };
    for (const Case& c : cases) {
        EXPECT_EQ(escrito::Texto(c.value, c.width), c.texto) << c.value;
        EXPECT_EQ(escrito::Zeros(c.width, c.value), c.zeros) << c.value;
    }
}

// The shortcuts of the emptiness and length checks agree with building the field, on values made of
// letters, digits, blanks, tabs, hyphens, symbols and accented letters (seeded).
TEST(WrittenForm, ShortcutsAgreeWithTheWrittenField) {
    const std::vector<std::string> pecas = {"A", "z", "7", " ", " ", "\t", "-",
                                            "#", ".", "º", "Ã", "ç", "é",  "/"};
    std::mt19937 gerador(20261213);
    std::uniform_int_distribution<std::size_t> peca(0, pecas.size() - 1);
    std::uniform_int_distribution<int> tamanho(0, 9);
    int atalhos = 0;
    for (int i = 0; i < 20000; ++i) {
        // Every other value starts with a few blanks and letters or digits, where the shortcuts apply.
        std::string value = i % 2 == 0 ? std::string(static_cast<std::size_t>(i % 3), ' ') : std::string();
        for (int n = i % 2 == 0 ? 3 + i % 4 : 0; n > 0; --n)
            value += pecas[static_cast<std::size_t>(n + i) % 3];
        for (int n = tamanho(gerador); n > 0; --n)
            value += pecas[peca(gerador)];
        for (int width : {0, 1, 2, 5, 6, 30}) {
            const std::string campo = escrito::Texto(value, width);
            EXPECT_EQ(escrito::TextoVazio(value, width), EstaVazio(campo)) << "[" << value << "] " << width;
            if (!escrito::ComecaComCinco(value, width)) continue;
            ++atalhos;
            EXPECT_FALSE(engine::VerificaTamanho(1, "", campo, "")) << "[" << value << "] " << width;
        }
    }
    EXPECT_GT(atalhos, 100);  // the length shortcut was taken often enough to be tested
}

TEST(Cheques, IdentifyAPaymentWhenMadeOfDigitsAndNotZero) {
    const std::pair<const char*, bool> cases[] = {
        {"1234", true}, {"000000000000001", true}, {"0", false},   {"0000", false},
        {"", false},    {"12-3", false},           {" 12", false}, {"12 ", false},
    };
    for (auto [cheque, valido] : cases)
        EXPECT_EQ(ChequeValido(cheque), valido) << '"' << cheque << '"';
}
