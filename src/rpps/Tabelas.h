// SPDX-License-Identifier: Proprietary
// The pension scheme's eight registers as their windows show them: each table described once, with
// its editors (column, label, type, width, mask, lookup or drop-down list), the columns that
// identify a row, and the checks "Confirmar" makes in the window's order with their messages. The
// windows are built from these descriptions; Cadastro reads and saves through them.
#pragma once

#include <span>
#include <string_view>

namespace simce::rpps {

enum class Tipo {
    Inteiro,  // a code typed by the user: digits only
    Data,     // dd/mm/aaaa
    Texto,    // upper case, at most `tamanho` characters
    Real,     // an amount or percentage, shown with two decimals and thousands separators
};

// The search an editor opens (its button, or leaving it with a code that is not found).
enum class Busca {
    Nenhuma,
    Entidade,            // TABEMPRESA
    Legislacao,          // RPPS_LEGISLACAO, the act of creation or appointment
    LegislacaoExtincao,  // RPPS_LEGISLACAO, the act of extinction
    Gestor,              // DESFOR persons (CODTIP '02'): the manager's CPF
    Fundo,               // DESFOR others: the fund's CNPJ
    ContaBancaria,       // DESCON
    Comite,              // RPPS_COMITE
    Conselho,            // RPPS_CONSELHO
};

// One entry of a drop-down list: the code stored and the text shown after it.
struct Opcao {
    std::string_view codigo;
    std::string_view texto;
};

struct Campo {
    std::string_view coluna;
    std::string_view rotulo;
    Tipo tipo = Tipo::Texto;
    int tamanho = 0;  // the characters the editor takes
    // The editor's input mask as QLineEdit::inputMask reads it ("9" a digit); empty for none.
    std::string_view mascara{};
    Busca busca = Busca::Nenhuma;
    std::span<const Opcao> opcoes{};  // a drop-down list that stores the code; empty for none
};

enum class Regra {
    Obrigatorio,    // the editor must not be empty (a date editor without a digit is empty)
    Cpf,            // a filled CPF must pass the CPF check
    ObrigatorioSe,  // required when the editor `se` is filled
};

struct Verificacao {
    Regra regra = Regra::Obrigatorio;
    std::string_view coluna;
    std::string_view mensagem;
    std::string_view se{};  // ObrigatorioSe: the column that makes this one required
};

struct Tabela {
    int codigo = 0;              // the layout its rows feed (965 ...), as the manual list names it
    std::string_view nome;       // the database table
    std::string_view titulo;     // the window's caption
    std::string_view cabecalho;  // the window's header line
    // The editors in the window's order; the first takes the focus on "Incluir" and "Alterar".
    std::span<const Campo> campos;
    // The columns that identify a row: an update or deletion touches the row they name.
    std::span<const std::string_view> chave;
    // What "Confirmar" checks, in order; the first that fails is shown and nothing is saved.
    std::span<const Verificacao> verificacoes;
};

// The eight registers in the order of the manual list (965 to 972).
std::span<const Tabela> Tabelas();
// The register of a manual-list code, or null (973 and 974 have none).
const Tabela* TabelaDoCodigo(int codigo);
// The editor of a column, or null.
const Campo* CampoDe(const Tabela& tabela, std::string_view coluna);

// The allocation classes of the investments and of the allocation policy: code and text.
std::span<const Opcao> ClassesDeAlocacao();

// The manual list: "965 - Comitê de Investimentos" ... "974 - Pensionistas".
struct ItemDaLista {
    int codigo = 0;
    std::string_view texto;
};
std::span<const ItemDaLista> ItensDaLista();

inline constexpr std::string_view kEmDesenvolvimento = "Em Desenvolvimento. Aguarde nova versão!";

}  // namespace simce::rpps
