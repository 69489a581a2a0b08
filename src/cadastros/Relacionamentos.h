// SPDX-License-Identifier: Proprietary
// The accounting database's own classifications related to the court's: extra-budgetary accounts
// (EXTRA.BALCO_TCE, read through the allocations by the extra-budgetary layouts), groups of sources
// of funds (FONGRUPO.FONGRUPOTCE, the source specification of 507 and 601) and the economic
// category patterns of payroll and per-diems (TCMCE_FOLHA, joined with LIKE by 601).
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "cadastros/Cadastro.h"
#include "cadastros/Gestores.h"

namespace simce::cadastros {

// EXTRA.BALCO_TCE of the extra-budgetary accounts that have both a revenue and an expense record.
class ContasExtraOrcamentarias : public Grade {
  public:
    explicit ContasExtraOrcamentarias(db::Database& base);
    static const DescricaoDeGrade& descricaoDaGrade();
    // BALCO_TCE and DESCRICAO of the accounts with a court code, for the text form of the court's
    // list (each code of the accounting database that the list lacks).
    std::vector<std::pair<std::string, std::string>> codigosTce() const;
};

// FONGRUPO.FONGRUPOTCE.
class FontesDeRecurso : public Grade {
  public:
    explicit FontesDeRecurso(db::Database& base);
    static const DescricaoDeGrade& descricaoDaGrade();
};

extern const std::array<Opcao, 2> kTiposDaFolha;             // TIPO: F, D
extern const std::array<Opcao, 8> kTiposDeFolhaDePagamento;  // TIPO_FOLHA: AN ... PC

// A category pattern typed in the mask 9.9.99.99.99: every blank (or "_") becomes "_", the SQL
// LIKE wildcard of one character. Nothing when the text is not of that form or has no digit.
std::optional<std::string> PadraoDaCategoriaDigitada(std::string_view texto);

// TCMCE_FOLHA: a pattern and its kind ("F" payroll, "D" per-diems) are the key; the payroll kind
// belongs to them.
class TiposDeFolha {
  public:
    explicit TiposDeFolha(db::Database& base) : base_(base) {}
    // CATEC, TIPO, TIPO_FOLHA in pattern order.
    Linhas lista() const;
    enum class Gravacao { Incluida, Alterada };
    // Stores the kind of a pattern: a row with the same pattern and kind gets the payroll kind,
    // any other is added, in one transaction. The checks' messages come as ErroDeVerificacao;
    // a database error rolls back and goes on to the caller.
    Gravacao adiciona(std::string_view categoria, std::string_view tipo, std::string_view tipoFolha);
    // Deletes the row of a pattern and kind; a row that is no longer there is the update conflict.
    void exclui(std::string_view catec, std::string_view tipo);

  private:
    db::Database& base_;
};

}  // namespace simce::cadastros
