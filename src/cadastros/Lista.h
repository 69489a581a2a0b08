// SPDX-License-Identifier: Proprietary
// The list of a registration window or pick list: a fixed SELECT of the entity, searched by code
// or by description with the user's text bound as a parameter, and sorted by one of its columns.
// An entity describes its list once (DefinicaoDeLista); MontaConsulta turns a search and an order
// into SQL made only of the entity's own constant clauses, plus the bound values.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "db/Database.h"

namespace simce::cadastros {

enum class PesquisaPor {
    Codigo,     // the text is a whole number compared with "="
    Descricao,  // the text goes into LIKE '%text%' as typed: its own "%" and "_" stay wildcards
};

// What the user typed on the list's search line. A blank text (EstaVazio) lists every row.
struct Pesquisa {
    PesquisaPor por = PesquisaPor::Descricao;
    std::string texto;
};

// The column the list is sorted by (an index into DefinicaoDeLista::colunas).
struct Ordem {
    std::size_t coluna = 0;
    bool decrescente = false;
};

struct Coluna {
    std::string_view nome;  // the column of the result, as the view reads it
    std::string_view sql;   // the expression it sorts by
};

struct DefinicaoDeLista {
    std::string_view consulta;  // SELECT ... FROM ..., without WHERE or ORDER BY
    std::span<const Coluna> colunas;
    std::string_view codigo;     // the key expression: code searches, and ties of every order
    std::string_view descricao;  // the expression description searches match with LIKE
};

struct ConsultaDeLista {
    std::string sql;
    std::vector<db::Param> parametros;  // in the order of the "?" markers
};

// The list query for a search and an order. A code search whose text is not 1 to 9 digits
// (blanks around them aside) raises db::DbError(Conversion) naming the text, which the error
// translation shows as a wrong number; an order outside the columns raises std::out_of_range.
ConsultaDeLista MontaConsulta(const DefinicaoDeLista& lista, const Pesquisa& pesquisa, const Ordem& ordem);

}  // namespace simce::cadastros
