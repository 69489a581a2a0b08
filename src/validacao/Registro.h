// SPDX-License-Identifier: Proprietary
// One record line read against its layout's schema: the fields split at the separators (a quoted
// field ends at its closing quote), then each field's quotes, width and syntax, and, when asked, its
// content (CPF and CNPJ check digits, dates inside the reference month).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "validacao/Esquemas.h"

namespace simce::validacao {

// The month a file belongs to: the period text of its name (year and month).
struct Periodo {
    int ano = 0;
    int mes = 0;
    std::string texto() const;  // "202601"
    // From "202601"; nothing for anything else.
    static std::optional<Periodo> de(std::string_view texto);
    auto operator<=>(const Periodo&) const = default;
};

// What is wrong with a record: the field (1-based; 0 for the line as a whole), what is wrong, the value
// found and the value or form expected.
struct Problema {
    int campo = 0;
    std::string mensagem;
    std::string encontrado;
    std::string esperado;
};

// A record's fields as written: the text between the quotes of a quoted field.
struct Campos {
    std::vector<std::string> valores;
    std::vector<bool> comAspas;
};

// Splits a record line (without its line end). Nothing, and the problem, when the quotes do not let
// the line be split (a quote that is never closed, text after a closing quote, a quote inside a bare
// field).
std::optional<Campos> DivideRegistro(std::string_view linha, Problema* problema = nullptr);

enum class Verificacao {
    Sintaxe,   // quotes, field count, widths and the syntax of each kind
    Completa,  // also CPF/CNPJ check digits and dates inside the reference month
};

// Every problem of a record line against its schema, in field order.
std::vector<Problema> ConfereRegistro(const EsquemaLayout& esquema, std::string_view linha,
                                      const Periodo& periodo, Verificacao verificacao);

// Check digits of a CPF (11 digits) and a CNPJ (14 digits); false for any other text.
bool CpfValido(std::string_view digitos);
bool CnpjValido(std::string_view digitos);

// A record's bytes as a finding shows them (Windows-1252 read as such).
std::string TextoLegivel(std::string_view bytes);

}  // namespace simce::validacao
