// SPDX-License-Identifier: Proprietary
// One row of a pension-scheme register as its window's editors hold it (text per column), the checks
// "Confirmar" makes before anything reaches the database, and the conversion of the editors' text to
// the values bound to the statements and back.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "db/Database.h"
#include "rpps/Tabelas.h"

namespace simce::rpps {

// The editors' text by column. A column that is absent counts as an empty editor.
using Registro = std::map<std::string, std::string, std::less<>>;

// Why a row is not saved: the editor that takes the focus and the message (caption "Atenção").
struct Recusa {
    std::string coluna;
    std::string mensagem;

    bool operator==(const Recusa&) const = default;
};

// True when the editor holds nothing: blank text, and for a date or a masked editor no digit or
// letter (only the mask's separators and blanks).
bool EditorVazio(const Campo& campo, std::string_view texto);

// The standard CPF check of the member windows: only digits, blanks and "-", ".", "/", "_";
// exactly eleven digits once the others are dropped; not all digits alike; both check digits right.
bool CpfValido(std::string_view texto);

// The checks of "Confirmar": first the table's own, in the window's order, each with its message;
// then the form of every filled editor, in the editors' order (a code of digits that fits an
// INTEGER, a date dd/mm/aaaa between 1900 and 2099, an amount of digits, a text that fits its
// column, an entry of the editor's list). Nothing when the row may be saved. With `original` (the
// row as read, for an update) the form of an editor left as read is not judged: it is not written.
std::optional<Recusa> Verifica(const Tabela& tabela, const Registro& registro,
                               const Registro* original = nullptr);

// The value bound for an editor's text: NULL for an empty editor, the integer, the date, the amount,
// or the text in upper case and without blanks around it. The text must have passed Verifica
// (a value that does not convert raises std::invalid_argument).
db::Param ValorDoEditor(const Campo& campo, std::string_view texto);

// The text an editor shows for a value read from the database (Row::text of the column):
// dates dd/mm/aaaa, amounts with two decimals and thousands separators ("1.234,56").
std::string TextoDoEditor(const Campo& campo, const db::Row& row, int coluna);

}  // namespace simce::rpps
