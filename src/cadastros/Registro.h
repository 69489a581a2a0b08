// SPDX-License-Identifier: Proprietary
// One row of a table a registration window edits: its fields described once (Campo), the values as
// text with the values as read beside them, so that a save writes only what changed and finds the
// row by the values it had (another user's change in between is a conflict, never overwritten).
#pragma once

#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "db/Database.h"

namespace simce::cadastros {

enum class TipoCampo {
    Texto,    // VARCHAR: the text as typed
    Inteiro,  // INTEGER: an optional "-" and up to 18 digits
    Data,     // DATE: "dd/mm/yyyy" (also "dd.mm.yyyy" or "yyyy-mm-dd"), year 1000 to 9999
    Numero,   // DOUBLE PRECISION or NUMERIC: "1234.56", "1234,56" or "1.234,56"
    Hora,     // TIME: "hh:mm" or "hh:mm:ss"
};

struct Campo {
    std::string_view nome;    // the column, as the record's query returns it
    std::string_view rotulo;  // how the checks' messages name it
    TipoCampo tipo = TipoCampo::Texto;
    int tamanho = 0;      // the most characters a text column holds; 0: not checked
    bool chave = false;   // part of the key that finds the row
    bool gravado = true;  // false: read only (a name from a joined table, a column shown beside the codes)
};

// A value: the column as Row::text gives it (dates as dd/mm/yyyy); nothing is NULL.
using Valor = std::optional<std::string>;

// A row of a table. A blank text and NULL are the same value here: a field left blank is stored as
// NULL, and a row read with '' is not changed by being shown and saved again.
class Registro {
  public:
    Registro() = default;
    // A new row (to be inserted): every field NULL.
    explicit Registro(std::span<const Campo> campos);

    std::span<const Campo> campos() const { return campos_; }
    // The index of a field; -1 when the row has no such field.
    int indice(std::string_view nome) const;
    // The value and the text of a field ("" for NULL). An unknown field raises std::out_of_range.
    const Valor& valor(std::string_view nome) const;
    std::string texto(std::string_view nome) const;
    const Valor& original(std::string_view nome) const;
    // Sets a field; blank text becomes NULL.
    void define(std::string_view nome, Valor valor);

    bool novo() const { return novo_; }
    bool alterado() const;
    bool alterado(std::size_t indice) const;
    // The values become those read from the database (after a read or a save).
    void marcaGravado();
    // The values go back to those read.
    void desfaz();

    const std::vector<Valor>& valores() const { return valores_; }
    const std::vector<Valor>& originais() const { return originais_; }

  private:
    friend std::vector<Registro> LeRegistros(db::Database&, std::span<const Campo>, std::string_view,
                                             const std::vector<db::Param>&);
    std::size_t at(std::string_view nome) const;

    std::span<const Campo> campos_;
    std::vector<Valor> valores_;
    std::vector<Valor> originais_;
    bool novo_ = true;
};

// The characters each text column of a table holds, by column name, as the database declares them.
using Larguras = std::map<std::string, int, std::less<>>;

// The most characters a text field takes: its column's width as the database declares it, else
// the field's own `tamanho` (0: not limited).
int LarguraDe(const Campo& campo, const Larguras& larguras);

// The checks a row must pass before it is saved, one message per fault (empty: it may be saved).
// Fields are checked by their kind: the length of a text (LarguraDe), a whole number, a real date
// whose year has four digits (the court's files cannot hold another), a number, a time of the day.
// Of a row read, only the changed fields are checked: the others are not written, and a value the
// database already holds never keeps the user from saving another field.
std::vector<std::string> VerificaCampos(const Registro& registro, const Larguras& larguras = {});

// A save refused by the checks: the messages, one per fault, as the user reads them.
class ErroDeVerificacao : public std::runtime_error {
  public:
    explicit ErroDeVerificacao(std::vector<std::string> mensagens);
    const std::vector<std::string>& mensagens() const { return mensagens_; }

  private:
    std::vector<std::string> mensagens_;
};

// The rows of a query, each field read from the result column of its name (a field the query does
// not return stays NULL), in a read-only transaction of its own.
std::vector<Registro> LeRegistros(db::Database& base, std::span<const Campo> campos, std::string_view sql,
                                  const std::vector<db::Param>& parametros = {});

// The number of a Numero field's text ("1.234,56", "1234,56" or "1234.56"); nothing when it is none.
std::optional<double> NumeroDe(std::string_view texto);
// The "hh:mm:ss" form of a Hora field's text ("8:05" or "08:05:00"); nothing when it is no time.
std::optional<std::string> HoraDe(std::string_view texto);

// The value bound for a field: NULL for a blank value, the integer, date, number or time of its text.
// A text that is no whole number or no date raises db::DbError(Conversion) naming the field.
db::Param ParametroDe(const Campo& campo, const Valor& valor);

}  // namespace simce::cadastros
