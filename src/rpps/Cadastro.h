// SPDX-License-Identifier: Proprietary
// The data side of a pension-scheme register: every row for the grid, saving a new or changed row
// and deleting one, each in one transaction of its own, and the lookups of the editors. The
// statements are made from the table's description (constants of the program); every value the
// user typed is bound.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "cadastros/Lista.h"
#include "db/Database.h"
#include "rpps/Registro.h"
#include "rpps/Tabelas.h"

namespace simce::rpps {

// The row an update or deletion names is no longer in the table (another user deleted it or
// changed its key). Nothing was changed.
class RegistroNaoEncontrado : public std::runtime_error {
  public:
    RegistroNaoEncontrado();
};

class Cadastro {
  public:
    Cadastro(db::Database& base, const Tabela& tabela) : base_(base), tabela_(tabela) {}

    const Tabela& tabela() const { return tabela_; }

    // Every row in key order, as the editors show it, in a read-only transaction of its own.
    std::vector<Registro> lista() const;

    // "Confirmar": the checks first (a refusal touches nothing; of an update, the form of the editors
    // left as read is not judged), then in one transaction the insert
    // of a new row (`original` empty) or the update of the row `original` names by its key. An update
    // writes only the editors that differ from `original` (the row as lista() gave it), and only if
    // the row still shows `original`'s text in each of them; otherwise it raises the update-conflict
    // error (cadastros::ErroDeConflito) and changes nothing. A database error rolls back and is
    // raised (db::DbError, for the save-error translation); an update whose row is gone raises
    // RegistroNaoEncontrado.
    std::optional<Recusa> grava(const Registro& registro,
                                const std::optional<Registro>& original = std::nullopt);

    // "Excluir": deletes the row the key of `registro` names, and only that row (a committee's
    // members stay), in one transaction. RegistroNaoEncontrado when it is gone.
    void exclui(const Registro& registro);

  private:
    std::vector<db::Param> chave(const Registro& registro) const;
    db::Database& base_;
    const Tabela& tabela_;
};

// What a lookup found for a typed code: the code as stored and the text shown beside the editor
// (the entity's or person's name, the bank account's "Banco: ... - Agencia: ... - Conta: ...";
// empty for acts, committees and councils).
struct Achado {
    std::string codigo;
    std::string descricao;
};

// The lookup when an editor is left with a non-blank text. Codes of INTEGER columns are read as
// whole numbers first: a text that is not one finds nothing and never reaches the database.
// Nothing found means the search window opens.
std::optional<Achado> Procura(db::Database& base, Busca busca, std::string_view texto);

// The search window of an editor: its title, its list (searched and sorted through
// cadastros::MontaConsulta) and the column whose value goes into the editor.
struct PesquisaDoEditor {
    std::string_view titulo;
    cadastros::DefinicaoDeLista lista;
    std::string_view coluna;
};
const PesquisaDoEditor& PesquisaDe(Busca busca);

}  // namespace simce::rpps
