// SPDX-License-Identifier: Proprietary
// The list query of a registration window: the user's text only ever reaches it as a bound value.
#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>
#include <variant>

#include "cadastros/Lista.h"

using namespace simce;
using namespace simce::cadastros;

namespace {

// The position in this array is the index an Ordem selects: {1, false} sorts by G.NOME and {2,
// true} by G.CPF DESC. Index 3 is past the end and must throw std::out_of_range.
constexpr std::array<Coluna, 3> kColunas = {{
    {"CODIGO", "G.CODIGO"},
    {"NOME", "G.NOME"},
    {"CPF", "G.CPF"},
}};
// The tests expect the description search to compare the last expression, G.NOME, with LIKE, and a
// code search to compare G.CODIGO with =. G.CODIGO is also appended after any other sort column,
// so "ORDER BY G.NOME" becomes "ORDER BY G.NOME, G.CODIGO". Ordering by column 0 adds nothing
// after it.
const DefinicaoDeLista kLista{"SELECT G.CODIGO, G.NOME, G.CPF\nFROM TCMCE_GEST G", kColunas, "G.CODIGO",
                              "G.NOME"};

// Returns a marker for a bound value that is not text, so a wrong type fails the comparison
// instead of throwing std::bad_variant_access.
std::string textoDe(const db::Param& p) {
    return std::holds_alternative<std::string>(p) ? std::get<std::string>(p) : "<not text>";
}

// A bound value as "text:..." or "int:..."; the list binds nothing else.
std::string descreve(const db::Param& p) {
    if (const auto* t = std::get_if<std::string>(&p)) return "text:" + *t;
    if (const auto* i = std::get_if<std::int64_t>(&p)) return "int:" + std::to_string(*i);
    return "other";
}

// A code search is trimmed and bound as an integer, so " 12 " binds 12 and "000000007" binds 7. A
// description is wrapped in % on both sides and is not trimmed.
TEST(MontaConsulta, SearchesAndOrders) {
    struct Caso {
        Pesquisa pesquisa;
        Ordem ordem;
        std::string sql;
        std::vector<std::string> parametros;
    };
    const std::string base = "SELECT G.CODIGO, G.NOME, G.CPF\nFROM TCMCE_GEST G";
    const Caso casos[] = {
        {{}, {}, base + "\nORDER BY G.CODIGO", {}},
        {{PesquisaPor::Codigo, "   "}, {}, base + "\nORDER BY G.CODIGO", {}},  // blank: no condition
        {{PesquisaPor::Codigo, " 12 "}, {}, base + "\nWHERE G.CODIGO = ?\nORDER BY G.CODIGO", {"int:12"}},
        {{PesquisaPor::Codigo, "000000007"}, {}, base + "\nWHERE G.CODIGO = ?\nORDER BY G.CODIGO", {"int:7"}},
        {{PesquisaPor::Descricao, "SILVA"},
         {1, false},
         base + "\nWHERE G.NOME LIKE CAST(? AS VARCHAR(32765))\nORDER BY G.NOME, G.CODIGO",
         {"text:%SILVA%"}},
        // the description is used as typed, blanks included
        {{PesquisaPor::Descricao, " DA "},
         {2, true},
         base + "\nWHERE G.NOME LIKE CAST(? AS VARCHAR(32765))\nORDER BY G.CPF DESC, G.CODIGO",
         {"text:% DA %"}},
        {{}, {0, true}, base + "\nORDER BY G.CODIGO DESC", {}},
    };
    for (const auto& c : casos) {
        const ConsultaDeLista q = MontaConsulta(kLista, c.pesquisa, c.ordem);
        // Streaming the searched text names the failing case in the test output.
        EXPECT_EQ(q.sql, c.sql) << c.pesquisa.texto;
        std::vector<std::string> parametros;
        for (const db::Param& p : q.parametros)
            parametros.push_back(descreve(p));
        EXPECT_EQ(parametros, c.parametros) << c.pesquisa.texto;
    }
}

// Each text, whether quotes, a statement separator, LIKE wildcards ("50%", "A_B"), a placeholder
// mark or a named parameter, must leave the SQL identical to a plain search. The text must come
// back unchanged inside the single bound "%...%".
TEST(MontaConsulta, HostileDescriptionIsOnlyEverABoundValue) {
    const std::string hostis[] = {"O'BRIEN", "' OR '1'='1", "'; DELETE FROM TCMCE_GEST; --",
                                  "50%",     "A_B",         "\" ) UNION SELECT RDB$USER FROM RDB$DATABASE --",
                                  "?",       ":NOME"};
    for (const std::string& texto : hostis) {
        const ConsultaDeLista q = MontaConsulta(kLista, {PesquisaPor::Descricao, texto}, {});
        EXPECT_EQ(q.sql,
                  "SELECT G.CODIGO, G.NOME, G.CPF\nFROM TCMCE_GEST G\nWHERE G.NOME LIKE CAST(? AS "
                  "VARCHAR(32765))\nORDER BY G.CODIGO")
            << texto;
        ASSERT_EQ(q.parametros.size(), 1u);
        EXPECT_EQ(textoDe(q.parametros[0]), "%" + texto + "%");
    }
}

// The rejected texts are letters, an inner blank, a sign, a decimal point, ten digits and a
// full-width digit. Nine digits ("000000007") pass in the first test. Each rejection is a
// Conversion error carrying the raw text as its only argument.
TEST(MontaConsulta, CodeSearchTakesOnlyDigits) {
    const std::string invalidos[] = {"12a", "1 2", "-1", "+1", "1.0", "1234567890", "1 OR 1=1", "'1'", "０"};
    for (const std::string& texto : invalidos) {
        try {
            MontaConsulta(kLista, {PesquisaPor::Codigo, texto}, {});
            // ADD_FAILURE, unlike FAIL, lets the loop go on to try the remaining texts.
            ADD_FAILURE() << "accepted \"" << texto << "\"";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.kind(), db::ErrorKind::Conversion) << texto;
            ASSERT_EQ(e.arguments().size(), 1u);
            EXPECT_EQ(e.arguments()[0], texto);
        }
    }
}

TEST(MontaConsulta, OrderMustBeOneOfTheColumns) {
    EXPECT_THROW(MontaConsulta(kLista, {}, {3, false}), std::out_of_range);
    EXPECT_NO_THROW(MontaConsulta(kLista, {}, {2, false}));
}

}  // namespace
