// SPDX-License-Identifier: Proprietary
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/Catalog.h"
#include "validacao/Esquemas.h"

using namespace simce;
using namespace simce::validacao;

TEST(Esquemas, EveryCatalogueLayoutHasOneAndNoOtherCodeHas) {
    const auto& rows = engine::SimFileCatalog::instance().rows();
    // The catalogue holds 79 layouts. Comparing that count with Esquemas().size() means no schema
    // exists without a catalogue row.
    ASSERT_EQ(rows.size(), 79u);
    for (const auto& spec : rows)
        EXPECT_NE(EsquemaDe(spec.code), nullptr) << spec.code;
    EXPECT_EQ(Esquemas().size(), rows.size());
    // A code outside the catalogue and an empty code both give no schema.
    EXPECT_EQ(EsquemaDe("305"), nullptr);
    EXPECT_EQ(EsquemaDe(""), nullptr);
}

// Field counts the field tables state (or that follow from their last field number).
TEST(Esquemas, FieldCountsOfTheTables) {
    // 973 has no fields at all, which ALayoutWithoutRecordsHasNoGoodLine relies on.
    const std::pair<const char*, std::size_t> casos[] = {
        {"101", 16}, {"106", 14}, {"200", 10}, {"302", 43}, {"401", 22}, {"403", 20}, {"501", 25},
        {"507", 18}, {"601", 41}, {"602", 29}, {"604", 16}, {"605", 17}, {"612", 17}, {"701", 25},
        {"702", 18}, {"705", 21}, {"805", 21}, {"807", 17}, {"901", 32}, {"902", 21}, {"951", 39},
        {"952", 19}, {"953", 20}, {"954", 14}, {"956", 15}, {"958", 17}, {"959", 17}, {"971", 23},
        {"980", 27}, {"984", 3},  {"999", 13}, {"973", 0},
    };
    for (const auto& [codigo, n] : casos) {
        ASSERT_NE(EsquemaDe(codigo), nullptr) << codigo;
        EXPECT_EQ(EsquemaDe(codigo)->campos.size(), n) << codigo;
    }
}

TEST(Esquemas, NotationKindsWidthsAndMarks) {
    const auto campos = LeNotacao("t40 c8 n11/cpf z9 v v1 d/mes m/0 t2/e L i*2");
    // Eleven tokens give 22 fields: nine give one each, L expands to 11 and i*2 to 2. So campos[9]
    // to [19] come from L and [20] and [21] from i*2.
    ASSERT_EQ(campos.size(), 9u + 11u + 2u);
    EXPECT_EQ(campos[0].tipo, Tipo::Texto);
    EXPECT_EQ(campos[0].largura, 40);
    EXPECT_EQ(campos[1].tipo, Tipo::Codigo);
    EXPECT_EQ(campos[2].conteudo, Conteudo::Cpf);
    EXPECT_EQ(campos[3].tipo, Tipo::Zeros);
    // v with no width gets width 2, while v1 gives width 1.
    EXPECT_EQ(campos[4].largura, 2);
    EXPECT_EQ(campos[5].largura, 1);
    EXPECT_TRUE(campos[6].noMes);
    EXPECT_TRUE(campos[7].aceitaZero);
    EXPECT_TRUE(campos[8].aceitaVazio);
    EXPECT_EQ(campos[9].tipo, Tipo::Codigo);    // the budget line starts with the organ
    EXPECT_EQ(campos[17].tipo, Tipo::Digitos);  // economic category
    EXPECT_EQ(campos[21].tipo, Tipo::Inteiro);
    // Each of these is an unknown kind, a missing or misplaced width, an unknown mark, or a bad
    // repeat, and each must throw std::invalid_argument rather than yield fields.
    for (const char* ruim : {"x3", "t", "t3/zz", "c", "d3", "v*"})
        EXPECT_THROW(LeNotacao(ruim), std::invalid_argument) << ruim;
}
