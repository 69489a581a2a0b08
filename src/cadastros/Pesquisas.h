// SPDX-License-Identifier: Proprietary
// The pick lists' queries: managing units, budget units, per-diem settlements and economic
// categories. Every typed filter is bound: a commitment number as an integer, dates as dates,
// names and category patterns as LIKE values (the user's own "%" and "_" stay wildcards).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cadastros/Cadastro.h"
#include "funcoes/Date.h"

namespace simce::cadastros {

// PODER, ORGAO, UNIDADE, NOME, CODLO of the units that own budget allocations.
Linhas UnidadesGestoras(db::Database& base);
// PODER, ORGAO, PODERTCE, CODTCE, NOME of the budget units that own budget allocations.
Linhas UnidadesOrcamentarias(db::Database& base);

struct FiltroDeLiquidacoes {
    std::string empenho;          // blank: any; else 1 to 9 digits
    std::string nome;             // blank: any; else part of the supplier's name
    std::optional<Date> de, ate;  // both, or the dates do not filter
};
// NEMPG, DATAE, PKEMP, NUMSUB, VADEM, NOME, INSMF of the settlements of per-diem commitments
// (element 14). A commitment number that is not 1 to 9 digits raises db::DbError(Conversion).
Linhas Liquidacoes(db::Database& base, const FiltroDeLiquidacoes& filtro);

// The pattern of the category search's masked code (9.9.99.99.99 with "_" in the open positions):
// blanks become "_", the ends are trimmed.
std::string PadraoDaCategoria(std::string_view mascara);
// CATEC, NOME of the categories whose code starts with the pattern and, when `nome` is not empty,
// whose name contains it.
Linhas CategoriasEconomicas(db::Database& base, std::string_view padrao, std::string_view nome);

// How a search list compares, sorts and filters a column: by the column's declared type, never by
// what its values look like (a text of digits is text).
enum class TipoDeColuna { Texto, Numero, Data };
TipoDeColuna TipoDaColuna(db::ColumnKind tipo);

struct LinhasTipadas {
    Linhas linhas;
    std::vector<TipoDeColuna> tipos;  // one per column
};
// As LeLinhas, with the kind of each column of the result.
LinhasTipadas LeLinhasTipadas(db::Database& base, std::string_view sql,
                              const std::vector<db::Param>& parametros = {});

}  // namespace simce::cadastros
