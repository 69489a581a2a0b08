// SPDX-License-Identifier: Proprietary
// Public works and engineering services (TCMCE_OBRA, read by 901 and 902) and the per-diems of the
// settlements (TCMCE_DIARIA, read by 805). The accounting database knows neither; rows are written
// here only. Every typed search and lookup value is bound.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "cadastros/Cadastro.h"
#include "cadastros/Gestores.h"

namespace simce::cadastros {

extern const std::array<Opcao, 2> kTiposDeObra;      // TIPO_OBR
extern const std::array<Opcao, 3> kTiposDeExecucao;  // TIPO_EXEC_OBR

// A budget unit as a work names it: the court codes of its organ and unit, two digits each.
struct UnidadeDaObra {
    std::string codigo;  // "0203"
    std::string nome;
};

// The work code 901 writes in four digits: 1 to 9999.
inline constexpr std::int64_t kMaiorCodigoDeObra = 9999;

class Obras : public Cadastro {
  public:
    enum ColunaDaLista : std::size_t {
        ColunaCodigo,
        ColunaInicio,
        ColunaDescricao,
        ColunaValor,
        ColunaEngenheiro
    };
    explicit Obras(db::Database& base);
    static const DescricaoDeCadastro& descricaoDeObras();
    Registro novo() const override;
    // The first budget unit with allocations whose court codes (organ and unit, two digits each)
    // match the text as a LIKE pattern: the user's own "%" and "_" are wildcards, nothing is added.
    std::optional<UnidadeDaObra> unidade(std::string_view texto) const;
    // The code of a unit chosen in the budget-unit search (PODERTCE and CODTCE).
    static std::string CodigoDaUnidade(std::string_view poderTce, std::string_view codTce);
    // The fields' checks, a code from 1 to 9999, and a code no other work has.
    std::vector<std::string> verifica(const Registro& registro) const override;
};

class Diarias : public Cadastro {
  public:
    explicit Diarias(db::Database& base);
    static const DescricaoDeCadastro& descricaoDeDiarias();
    // Whether a settlement of this commitment key and number exists (both are whole numbers).
    bool liquidacaoExiste(std::string_view pkemp, std::string_view numsub) const;
    // The fields' checks, a settlement that exists, and one that has no other per-diem.
    std::vector<std::string> verifica(const Registro& registro) const override;
};

}  // namespace simce::cadastros
