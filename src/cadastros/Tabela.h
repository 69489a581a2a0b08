// SPDX-License-Identifier: Proprietary
// Writing rows of one table: insert, update and delete made only from the table's field
// description, each row found by its key as read. An update touches only the changed columns and
// requires them to still hold the values read; a row another user changed or deleted in between is
// the database's update-conflict error, which the error translation shows as such.
#pragma once

#include <span>
#include <string_view>

#include "cadastros/Registro.h"
#include "db/Database.h"

namespace simce::cadastros {

struct DefinicaoDeTabela {
    std::string_view tabela;  // the table written
    std::span<const Campo> campos;
};

// The update conflict the error translation knows ("update conflicts with concurrent update").
inline constexpr std::int64_t kCodigoConflito = 335544451;
db::DbError ErroDeConflito(std::string_view tabela);

// Each runs in the caller's transaction. Insere writes every written field; Altera does nothing
// for an unchanged row; Exclui of a row that is no longer there is a conflict.
void Insere(db::Transaction& transacao, const DefinicaoDeTabela& tabela, const Registro& registro);
void Altera(db::Transaction& transacao, const DefinicaoDeTabela& tabela, const Registro& registro);
void Exclui(db::Transaction& transacao, const DefinicaoDeTabela& tabela, const Registro& registro);
// Insere for a new row, Altera for one read.
void Grava(db::Transaction& transacao, const DefinicaoDeTabela& tabela, const Registro& registro);

// The width of every text column of a table (CHAR and VARCHAR), from the database's own metadata,
// in a read-only transaction of its own: what a field may take is what the column holds, whatever
// the program's description says. An unknown table gives none.
Larguras LeLarguras(db::Database& base, std::string_view tabela);

}  // namespace simce::cadastros
