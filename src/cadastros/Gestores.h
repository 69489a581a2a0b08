// SPDX-License-Identifier: Proprietary
// The managers and authorising officers of the units (TCMCE_GEST), read by the managers layouts
// and the manager lookup of the run, and their import from a managers file (GE*.BAS) of an
// earlier remittance.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cadastros/Cadastro.h"

namespace simce::cadastros {

// A code of a closed list and its text, as the form's boxes show them.
struct Opcao {
    std::string_view codigo;
    std::string_view texto;
};

extern const std::array<Opcao, 11> kFormasDeIngresso;  // INGRESSO
extern const std::array<Opcao, 15> kVinculos;          // VINCULO; the last item is empty, without code
extern const std::array<Opcao, 27> kTiposDeCargo;      // CARGO (and GESTOR_CARGO of the senders)
extern const std::array<Opcao, 3> kPapeisDoGestor;     // TIPO

inline constexpr std::string_view kCodigoNaoLocalizado = "Código Não Localizado...";

// A managing unit that owns budget allocations.
struct UnidadeGestora {
    std::string codlo;
    std::string nome;
};

// One line of a managers file that can be stored, with the court codes it names its unit by.
struct GestorDoArquivo {
    int linha = 0;                                   // from 1
    std::optional<std::int64_t> ug, orgao, unidade;  // fields 4, 5 and 6; blank: nothing
    std::string cpf, ingresso, vinculo, expediente, nome, cargo, tipo;
    std::string inicio, fim;  // dd/mm/yyyy, or "" when the file's field has not eight characters
};

struct ErroDeLinha {
    int linha = 0;
    std::string motivo;
};

struct ArquivoDeGestores {
    std::vector<GestorDoArquivo> gestores;
    std::vector<ErroDeLinha> erros;
};

// Reads a managers file (Windows-1252, the record of GE.BAS): each line split at commas, a part in
// double quotes kept whole without its quotes. A line that is too short, names its unit by a code
// that is not a number or has a start or end date of eight characters that is no date is left out
// and named in `erros`; blank lines are skipped.
ArquivoDeGestores LeArquivoDeGestores(std::string_view bytes);

struct ResultadoDaImportacao {
    int importados = 0;
    int repetidos = 0;  // lines of managers already registered (or twice in the file): not stored again
    std::vector<ErroDeLinha> erros;
};

class Gestores : public Cadastro {
  public:
    enum ColunaDaLista : std::size_t {
        ColunaCodigo,
        ColunaNome,
        ColunaInicio,
        ColunaFim,
        ColunaTipo,
        ColunaCodlo
    };

    explicit Gestores(db::Database& base);
    static const DescricaoDeCadastro& descricaoDeGestores();

    // The unit of this code when it owns budget allocations; the code is bound, never pasted.
    std::optional<UnidadeGestora> unidadeComDotacao(std::string_view codlo) const;

    // The fields' checks, and a unit code that is not a unit with allocations (kCodigoNaoLocalizado).
    std::vector<std::string> verifica(const Registro& registro) const override;

    // Imports the lines of a managers file that can be stored, in one transaction, numbered after
    // the highest code: the unit is the one whose court codes are the line's (fields 4, 5 and 6),
    // the file number goes to both NUMEXP and NOMEACAO. A manager already registered with the same
    // CPF, unit, role and start date is counted as repeated and not stored again. Lines that fail
    // the checks, or whose unit is not found, are named in the result with the file's own faults
    // and not stored; a database error rolls back
    // everything and goes on to the caller.
    ResultadoDaImportacao importa(std::string_view bytes);

  protected:
    // A new manager takes the code after the highest one.
    void antesDeGravar(db::Transaction& transacao, Registro& registro) override;
};

}  // namespace simce::cadastros
