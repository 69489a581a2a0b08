// SPDX-License-Identifier: Proprietary
// The accounting entities (TABEMPRESA) as the entity pick list shows them.
#pragma once

#include <string>
#include <vector>

#include "cadastros/Lista.h"
#include "db/Database.h"

namespace simce::cadastros {

// One entity as the list shows it: the columns as text, trimmed (an empty court code is "").
struct Empresa {
    std::string empresa;    // EMPRESA
    std::string nome;       // NOME
    std::string codmuntce;  // CODMUNTCE
};

class Empresas {
  public:
    // The list's columns, in the order the view shows them.
    enum ColunaDaLista : std::size_t { ColunaEmpresa, ColunaNome, ColunaCodMunTce };

    explicit Empresas(db::Database& base) : base_(base) {}

    static const DefinicaoDeLista& lista();
    // Every entity by code when the search is blank, in a read-only transaction of its own.
    std::vector<Empresa> pesquisa(const Pesquisa& pesquisa = {}, const Ordem& ordem = {}) const;

  private:
    db::Database& base_;
};

}  // namespace simce::cadastros
