// SPDX-License-Identifier: Proprietary
// The record schema of every layout of the catalogue: per field its kind and width, as the court's
// field tables give them. The validator and the golden tests read every record against it, so a
// layout's writer and its schema can only drift apart with a failing test.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace simce::validacao {

enum class Tipo {
    Texto,       // text n: between quotes, at most n allowed characters, n blanks when empty
    Codigo,      // zeros n, text n: between quotes, exactly n characters
    Digitos,     // digits, text n: between quotes, at most n digits, n blanks when empty
    Zeros,       // zeros n without quotes: exactly n digits
    Inteiro,     // plain whole number without quotes (digits)
    Valor,       // value: FormataValor, 2 decimals (or the width given: "value 1")
    Data,        // date: eight digits of a valid date, or "0"
    AnoZero,     // year + 00: the exercise year followed by "00"
    AnoUm,       // year + 01: the exercise year followed by "01"
    Mes,         // month: year and month, six digits
    Referencia,  // reference month: the exercise year and the reference month
    Simples,     // plain: the text as stored, without quotes
    ComAspas,    // quoted plain: the text as stored, between quotes
    Vazio,       // the empty quoted text ""
};

// What a field's value must also satisfy beyond its syntax.
enum class Conteudo {
    Nenhum,
    Cpf,        // a CPF with valid check digits (when not blank)
    Cnpj,       // a CNPJ with valid check digits (when not blank)
    CpfOuCnpj,  // either, by the number of digits
    Numero,     // a plain field holding an amount or a percentage: a number when not blank
};

struct CampoEsquema {
    Tipo tipo = Tipo::Simples;
    int largura = 0;           // n of text n, zeros n...; decimals of a value
    bool aceitaVazio = false;  // also the empty quoted text "" (text) or an empty bare field
    bool aceitaZero = false;   // a month field that may also be "0"
    bool noMes = false;        // a date that must lie in the reference month
    Conteudo conteudo = Conteudo::Nenhum;
    // For a CPF-or-CNPJ field, the field holding the person type that says which it is ("2" a CPF,
    // "1" a CNPJ, any other type a document that is neither, left unchecked); 0 to go by its length.
    int campoTipoPessoa = 0;
};

struct EsquemaLayout {
    std::string codigo;                // "601"
    std::vector<CampoEsquema> campos;  // field 1 first; empty for a layout that writes no record
};

// The schema of a layout code, or nothing for a code the catalogue does not know.
const EsquemaLayout* EsquemaDe(std::string_view codigo);
// Every schema, in code order.
std::span<const EsquemaLayout> Esquemas();

// The short name of a kind, as findings show it: "texto 40", "zeros 8", "valor", "data".
std::string DescreveCampo(const CampoEsquema& campo);

// Reads the notation of one layout's fields ("t3 t3 a c2 c2 d/mes ..."); throws std::invalid_argument
// naming the token that is not understood. Exposed for the tests of the notation.
std::vector<CampoEsquema> LeNotacao(std::string_view notacao);

}  // namespace simce::validacao
